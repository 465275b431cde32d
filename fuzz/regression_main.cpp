// Runs a fuzz target over saved inputs (its findings and seeds), as an ordinary test.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The fuzz target linked in with this file supplies this function, and each saved input is passed
// to it just as libFuzzer passes one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char* argv[]) {
  std::size_t ran = 0;
  for (int a = 1; a < argc; ++a) {
    // Each argument is a folder walked to any depth, and every regular file inside it is one
    // input, read whole in binary mode.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[a])) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++ran;
    }
  }
  std::printf("%zu inputs ran\n", ran);
  // Exits with 1 when no input was found, so a wrong or empty folder fails the test instead of
  // passing with nothing run.
  return ran > 0 ? 0 : 1;
}
