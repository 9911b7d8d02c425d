#include "tests/unit/base/unreadable_file.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace filestest {
namespace {

constexpr unsigned Override = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// The calling thread's effective capabilities with the override of file
// permissions taken away or given back (it stays permitted, so it can be).
bool SetOverride(bool on)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    data[0].effective = on ? data[0].effective | (data[0].permitted & Override) : data[0].effective & ~Override;
    return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

UnreadableFile::UnreadableFile(const std::filesystem::path& file) : file_(file)
{
    chmod(file.c_str(), 0);
    droppedOverride_ = geteuid() == 0 && SetOverride(false);
    const int fd = open(file.c_str(), O_RDONLY);
    if (fd >= 0) {
        close(fd);
        stillReadable_ = "this system reads a file without read permission (a test run with every capability?)";
    }
}

UnreadableFile::~UnreadableFile()
{
    if (droppedOverride_)
        SetOverride(true);
    chmod(file_.c_str(), 0644);
}

}  // namespace filestest
