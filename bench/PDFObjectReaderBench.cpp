// Opens every PDF named on the command line (an argument "@list.txt" names a file holding one path a line)
// with the own object reader and walks its page tree. Prints "<path> <pages>" or "<path> error: <reason>"
// per file, then the pages per second of the reader's work (opening and walking, not reading the file).
#include <chrono>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Quillar/pdf/objects/PDFObjectReader.h"
#include "Quillar/pdf/objects/PDFObjectReaderError.h"

namespace {

std::vector<std::string> paths(int argc, char** argv) {
    std::vector<std::string> result;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument.size() > 1 && argument.front() == '@') {
            std::ifstream list(argument.substr(1));
            for (std::string line; std::getline(list, line);) {
                if (!line.empty()) result.push_back(line);
            }
        } else {
            result.push_back(argument);
        }
    }
    return result;
}

std::string reason(const quillar::PDFObjectReaderError& error) {
    switch (error.code()) {
    case quillar::PDFObjectReaderError::Code::malformed: return "malformed: " + error.message();
    case quillar::PDFObjectReaderError::Code::unsupported: return "unsupported: " + error.message();
    case quillar::PDFObjectReaderError::Code::encrypted: return "encrypted";
    }
    return error.message();
}

}  // namespace

int main(int argc, char** argv) {
    const auto files = paths(argc, argv);
    if (files.empty()) {
        std::cerr << "usage: " << argv[0] << " file.pdf… | @list.txt\n";
        return 2;
    }
    std::chrono::steady_clock::duration spent{};
    long long pages = 0;
    for (const auto& path : files) {
        std::ifstream input(path, std::ios::binary);
        if (!input) {
            std::cout << path << " error: cannot read the file\n";
            continue;
        }
        std::ostringstream buffer;
        buffer << input.rdbuf();
        std::string bytes = std::move(buffer).str();

        const auto start = std::chrono::steady_clock::now();
        try {
            auto reader = quillar::PDFObjectReader::open(std::move(bytes));
            const auto count = reader.pageReferences().size();
            spent += std::chrono::steady_clock::now() - start;
            pages += static_cast<long long>(count);
            std::cout << path << ' ' << count << '\n';
        } catch (const quillar::PDFObjectReaderError& error) {
            spent += std::chrono::steady_clock::now() - start;
            std::cout << path << " error: " << reason(error) << '\n';
        } catch (const std::exception& error) {
            // Out of memory and the like: still one line naming the reason, and the run goes on.
            spent += std::chrono::steady_clock::now() - start;
            std::cout << path << " error: " << error.what() << '\n';
        }
    }
    const double seconds = std::chrono::duration<double>(spent).count();
    std::cout << "pages per second: " << (seconds > 0 ? static_cast<long long>(pages / seconds) : 0) << " (" << pages
              << " pages in " << seconds << " s)\n";
    return 0;
}
