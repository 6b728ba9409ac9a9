#include "Quillar/app/RenamePaperFileCommand.h"

#include <filesystem>
#include <iostream>

#include "Platform/files/AtomicFile.h"
#include "Platform/files/FileError.h"
#include "Quillar/app/RenamePaperFileIntent.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/papers/PaperRenameServiceAPI.h"

namespace quillar {

namespace fs = std::filesystem;

namespace {

struct Arguments {
    fs::path file;
    std::optional<std::string> templateText;
    bool allowsNetworkLookup = true;
    std::optional<fs::path> outputFolder;
};

// None, with the reason in `problem`, for arguments that do not fit.
std::optional<Arguments> parse(const std::vector<std::string>& arguments, std::string& problem) {
    Arguments parsed;
    bool hasFile = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= arguments.size()) return std::nullopt;
            return arguments[++i];
        };
        if (argument == RenamePaperFileCommand::option) {
            auto file = value();
            if (!file || file->empty() || hasFile) {
                problem = std::string(RenamePaperFileCommand::option) + " takes one file";
                return std::nullopt;
            }
            parsed.file = *file;
            hasFile = true;
        } else if (argument == "--template") {
            parsed.templateText = value();
            if (!parsed.templateText) {
                problem = "--template takes a template text";
                return std::nullopt;
            }
        } else if (argument == "--no-network-lookup") {
            parsed.allowsNetworkLookup = false;
        } else if (argument == "--output-dir") {
            auto folder = value();
            if (!folder || folder->empty()) {
                problem = "--output-dir takes a folder";
                return std::nullopt;
            }
            parsed.outputFolder = fs::path(*folder);
        } else {
            problem = "unknown argument: " + argument;
            return std::nullopt;
        }
    }
    if (!hasFile) {
        problem = std::string(RenamePaperFileCommand::option) + " takes one file";
        return std::nullopt;
    }
    return parsed;
}

const char* usage =
    "usage: quillar --rename-paper-file FILE [--template T] [--no-network-lookup] [--output-dir DIR]";

}  // namespace

bool RenamePaperFileCommand::isRequested(const std::vector<std::string>& arguments) {
    for (const auto& argument : arguments) {
        if (argument == option) return true;
    }
    return false;
}

int RenamePaperFileCommand::run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    return run(arguments, out, err, PaperRenameServiceAPI::shared());
}

int RenamePaperFileCommand::run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                                const std::shared_ptr<PaperRenameServiceAPI>& service) {
    std::string problem;
    auto parsed = parse(arguments, problem);
    if (!parsed) {
        err << problem << "\n" << usage << "\n";
        return usageError;
    }
    if (!service) {
        err << L10nCatalog::localizedText("intent.rename.unavailable") << "\n";
        return unavailable;
    }
    RenamePaperFileIntent intent{parsed->file, parsed->templateText, parsed->allowsNetworkLookup};
    try {
        auto result = intent.perform(*service);
        if (result.kind == RenamePaperFileIntent::Result::Kind::renamed) {
            const fs::path folder = parsed->outputFolder.value_or(fs::current_path());
            const fs::path destination = folder / result.fileName;
            if (!platform::writeFileExclusively(destination, result.bytes, 0644)) {
                err << destination.string() << ": a file of that name exists already; nothing was written\n";
                return fileFailure;
            }
            out << result.dialog << "\n" << destination.string() << "\n";
        } else {
            out << result.dialog << "\n";
        }
        return done;
    } catch (const platform::FileError& error) {
        err << error.what() << "\n";
        return fileFailure;
    } catch (const std::filesystem::filesystem_error& error) {
        err << error.what() << "\n";
        return fileFailure;
    }
}

std::optional<int> runRenamePaperFileCommandIfRequested(int argc, char** argv) {
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (!RenamePaperFileCommand::isRequested(arguments)) return std::nullopt;
    return RenamePaperFileCommand::run(arguments, std::cout, std::cerr);
}

}  // namespace quillar
