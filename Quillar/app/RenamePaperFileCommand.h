#pragma once
// The rename command: `quillar --rename-paper-file FILE [--template T] [--no-network-lookup] [--output-dir DIR]`.
// It runs before the application claims its single instance and opens no window. A renamed paper is written as a
// new file into the output folder (the working folder by default), never over an existing file; the given file is
// left as it was. Exit codes: 0 done (renamed, unchanged or unidentified), 1 a file could not be read or written,
// 2 wrong arguments, 3 renaming is not available in this build.
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quillar {

class PaperRenameServiceAPI;

class RenamePaperFileCommand {
public:
    static constexpr const char* option = "--rename-paper-file";
    enum ExitCode { done = 0, fileFailure = 1, usageError = 2, unavailable = 3 };

    // Whether the program's arguments (without the program name) ask for the command.
    static bool isRequested(const std::vector<std::string>& arguments);
    // Runs the command for the arguments (without the program name), with the installed rename service.
    static int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
    // The same with a given service (none: unavailable).
    static int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                   const std::shared_ptr<PaperRenameServiceAPI>& service);
};

// For the program's entry: the command's exit code when argv asks for it, else none.
std::optional<int> runRenamePaperFileCommandIfRequested(int argc, char** argv);

}  // namespace quillar
