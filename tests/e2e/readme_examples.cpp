/*
 * Collects the checkable examples from the README's text: lines that say how a value is read,
 * lines that list an animation's frames, and boxed blocks of files, commands and output.
 * FindExamples cuts the text into lines and hands them to one Finder, whose Line method tries the
 * box shapes first and reports how many lines it used. Header opens a block and decides where the
 * Content lines after it go; an exit status, or the first line outside the box, closes it.
 * Examples that break the expected form are noted in `malformed` with their line number.
 */
#include "tests/e2e/readme_examples.h"

#include <cstring>
#include <regex>
#include <sstream>

namespace readme {
namespace {

// Two or more blanks end the setting, so it may hold single blanks itself: "    A=1 2  stores: 1"
// gives "A=1 2", "stores" and "1".
const std::regex ValueLine(R"(^    (\S(?:.*?\S)?) {2,}(reads as|stops start-up|stores): (.+)$)");
const std::regex AnimationLine(R"(^    \[(Object|Effect)\] (\S(?:.*?\S)?) {2,}shows: (.+)$)");
// Blanks and dashes at the end are the box's border, not title: "  +- config.ini ----" gives
// "config.ini".
const std::regex BlockHeader(R"(^  \+- (.*?)[ -]*$)");
// Drops one blank after the bar. A further one stays in the text, and Content takes it as the sign
// of a continued line.
const std::regex BlockLine(R"(^  \|(?: (.*))?$)");
const std::regex Repeated(R"(^(\S+) x(\d+)$)");

// Always gives at least one part: text without the separator comes back whole, and empty text as
// one empty part.
std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

struct Finder {
    Examples found;
    // Counted from 1, and stored in each example so that a failure can point at its line.
    int number = 0;  // of the line being looked at

    void Malformed(const std::string& why)
    {
        found.malformed.push_back("README.txt:" + std::to_string(number) + ": " + why);
    }

    // `sequence` is what follows "shows:", with the lines that continue it
    // (a sequence that ends in a comma goes on in the next line).
    void Animation(const std::smatch& match, const std::string& sequence)
    {
        AnimationExample example{number, match[1], {}, {}};
        for (const std::string& item : Split(match[2], ", ")) {
            // Splits at the first "=", so a value may contain others.
            const std::size_t equals = item.find('=');
            // One bad setting drops the whole example, leaving only the note.
            if (equals == std::string::npos)
                return Malformed("\"" + item + "\" is not KEY=VALUE");
            example.settings.emplace_back(item.substr(0, equals), item.substr(equals + 1));
        }
        const std::vector<std::string> items = Split(sequence, ", ");
        for (std::size_t i = 0; i < items.size(); ++i) {
            std::smatch repeat;
            if (items[i] == "..." && i + 1 == items.size())
                break;  // and so on: what follows is not checked
            // "0 x3, 1" becomes 0, 0, 0, 1: one entry for each time shown.
            if (std::regex_match(items[i], repeat, Repeated))
                example.shown.insert(example.shown.end(), std::stoul(repeat[2]), repeat[1]);
            else
                example.shown.push_back(items[i]);
        }
        found.animations.push_back(std::move(example));
    }

    // A block runs from its first "+-" line to "+- exit status N".
    bool inBlock = false;
    // Meaningful only while inBlock is true; Header starts it afresh for each block.
    BlockExample block;
    bool commandSeen = false;
    // Where the next "|" lines belong: to the last file, to the printed output, or nowhere.
    enum class Part { None, File, Printed } part = Part::None;

    void Header(const std::string& title)
    {
        if (!inBlock) {
            block = BlockExample{number, {}, {}, {}, {}, -1, false};
            inBlock = true;
            commandSeen = false;
        }
        const std::string prints = " prints";
        // Gives the program's name if the title starts with it and ends in " prints", otherwise an
        // empty string. The length check keeps the two from overlapping.
        const auto programOf = [&](const std::string& text) -> std::string {
            for (const char* program : {"fliprings-check.exe", "fliprings-art.exe"})
                if (text.rfind(program, 0) == 0 && text.size() >= std::strlen(program) + prints.size() &&
                    text.compare(text.size() - prints.size(), prints.size(), prints) == 0)
                    return program;
            return "";
        };
        const std::string command = programOf(title);
        // Stays None after an exit status or a "no FILE" title, so a "|" line after either is
        // malformed.
        part = Part::None;
        if (title == "DebugView shows") {
            block.debugOutput = true;
            part = Part::Printed;
        } else if (title.rfind("exit status ", 0) == 0) {
            if (!commandSeen)
                Malformed("exit status without \"fliprings-check.exe ... prints\" (or fliprings-art.exe)");
            // 12 is the length of "exit status ".
            block.exitStatus = std::stoi(title.substr(12));
            found.checks.push_back(block);
            inBlock = false;
        } else if (!command.empty()) {
            block.program = command;
            // What stands between the program and " prints", split at blanks: "fliprings-check.exe
            // mod -v prints" gives "mod" and "-v".
            std::istringstream words(title.substr(command.size(), title.size() - command.size() - prints.size()));
            for (std::string word; words >> word;)
                block.arguments.push_back(word);
            commandSeen = true;
            part = Part::Printed;
        } else if (title.rfind("no ", 0) == 0) {
            block.files.push_back({title.substr(3), true, ""});
        } else {
            // Has to be the last case, as any title not recognised above is taken for a file's
            // name.
            block.files.push_back({title, false, ""});
            part = Part::File;
        }
    }

    // Only the report block ends where its lines end.
    void EndBlock()
    {
        if (block.debugOutput)
            found.reports.push_back(block);
        else
            Malformed("the example block has no \"+- exit status N\" line");
        inBlock = false;
    }

    void Content(const std::string& text)
    {
        if (!inBlock || part == Part::None)
            return Malformed("a \"|\" line outside a file or the checker's output");
        if (part == Part::File) {
            // File text keeps its blanks and gets Windows line ends, unlike printed output, which
            // is squeezed.
            block.files.back().text += text + "\r\n";
        } else if (!text.empty() && text.front() == ' ' && !block.printed.empty()) {
            // An indented line continues the one before: "a b" followed by "  c" is stored as "a b
            // c".
            block.printed.back() += " " + Squeezed(text);
        } else if (!Squeezed(text).empty()) {
            block.printed.push_back(Squeezed(text));
        }
    }

    // Looks at lines[i]; returns how many lines it took.
    std::size_t Line(const std::vector<std::string>& lines, std::size_t i)
    {
        const std::string& line = lines[i];
        number = static_cast<int>(i) + 1;
        std::smatch match;
        if (std::regex_match(line, match, BlockHeader)) {
            Header(match[1]);
            return 1;
        }
        if (std::regex_match(line, match, BlockLine)) {
            Content(match[1]);
            return 1;
        }
        // A line outside the box ends an open block, and is then still looked at as an example of
        // its own.
        if (inBlock)
            EndBlock();
        if (std::regex_match(line, match, AnimationLine)) {
            std::string sequence = match[3];
            std::size_t taken = 1;
            // "0 x6," followed by "   1 x6" becomes "0 x6, 1 x6". The count returned makes the
            // caller skip the lines joined here.
            for (; sequence.back() == ',' && i + taken < lines.size(); ++taken)
                sequence += " " + Squeezed(lines[i + taken]);
            Animation(match, sequence);
            return taken;
        }
        if (std::regex_match(line, match, ValueLine))
            found.values.push_back({number, match[1], match[2], match[3]});
        return 1;
    }
};

}  // namespace

Examples FindExamples(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    Finder finder;
    // Line does the work in the loop's step. It returns at least 1, so the loop ends.
    for (std::size_t i = 0; i < lines.size(); i += finder.Line(lines, i)) {
    }
    // The text may end inside a block, with no later line to close it.
    if (finder.inBlock)
        finder.EndBlock();
    return finder.found;
}

// Handles blanks only, not tabs: "  a   b " gives "a b". At most one blank can be left at the end,
// so a single pop_back is enough.
std::string Squeezed(const std::string& text)
{
    std::string squeezed;
    for (const char c : text) {
        if (c == ' ' && (squeezed.empty() || squeezed.back() == ' '))
            continue;
        squeezed += c;
    }
    if (!squeezed.empty() && squeezed.back() == ' ')
        squeezed.pop_back();
    return squeezed;
}

}  // namespace readme
