/*
 * Makes a file under a fresh name in the temporary folder and wraps its handle first in a C
 * descriptor, then in a stream. Each wrapper takes ownership of the one beneath, so a failure
 * closes just the outermost made so far, and closing the stream deletes the file.
 */
#include "base/files/scratch_stream.h"

#include <atomic>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

namespace base {

std::FILE* OpenScratchStream()
{
    static std::atomic<unsigned> made{0};
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    // A length above MAX_PATH is the room needed, with no path stored.
    if (length == 0 || length > MAX_PATH)
        return nullptr;
    // A name left by an earlier process of the same id is passed over.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = std::wstring(folder) + L"fliprings-scratch-" +
                                  std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(made++) + L".tmp";
        const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            // Another error, such as a missing folder, would meet the next names too.
            if (GetLastError() == ERROR_FILE_EXISTS)
                continue;
            return nullptr;
        }
        const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
        if (descriptor == -1) {
            CloseHandle(handle);
            return nullptr;
        }
        std::FILE* stream = _fdopen(descriptor, "w+b");
        if (!stream)
            _close(descriptor);
        return stream;
    }
    return nullptr;
}

}  // namespace base
