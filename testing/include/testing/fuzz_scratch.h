#pragma once
// The file a fuzz target writes its input to, for readers that open files by path: one per
// fuzzing process, in memory where the system offers it, as every write is synced.

#include <unistd.h>

#include <string>

#include <io/encoding.h>

namespace testing_support {

// name: what the file is called before the process id and the extension, e.g. "krx_file_fuzz".
inline std::wstring fuzz_scratch_path(const std::string& name, const std::string& extension)
{
  return io::Encoding::utf8_to_wide(
      std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/" + name + "_" +
      std::to_string(::getpid()) + extension);
}

}  // namespace testing_support
