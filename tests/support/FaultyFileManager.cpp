#include "tests/support/FaultyFileManager.h"

#include "Platform/files/FileError.h"

namespace quillar::test {

namespace fs = std::filesystem;
using platform::FileError;

FaultyFileManager::FaultyFileManager(std::shared_ptr<platform::FileManager> inner) : inner_(std::move(inner)) {}

void FaultyFileManager::failCall(Operation operation, int nth, PathFilter matching, int times) {
    std::lock_guard lock(mutex_);
    rules_.push_back({operation, nth, times, std::move(matching)});
}

void FaultyFileManager::failEvery(Operation operation, const std::string& fileName) {
    failCall(operation, 1, named(fileName), 0);
}

void FaultyFileManager::clearFailures() {
    std::lock_guard lock(mutex_);
    rules_.clear();
}

int FaultyFileManager::calls(Operation operation) const {
    std::lock_guard lock(mutex_);
    auto found = calls_.find(operation);
    return found == calls_.end() ? 0 : found->second;
}

int FaultyFileManager::injectedFailures() const {
    std::lock_guard lock(mutex_);
    return injected_;
}

FaultyFileManager::PathFilter FaultyFileManager::named(std::string fileName) {
    return [fileName = std::move(fileName)](const fs::path& path) { return path.filename() == fileName; };
}

void FaultyFileManager::check(Operation operation, const fs::path& path, const fs::path& other) {
    std::lock_guard lock(mutex_);
    ++calls_[operation];
    bool failing = false;
    for (auto& rule : rules_) {
        if (rule.operation != operation) continue;
        if (rule.matching && !rule.matching(path) && (other.empty() || !rule.matching(other))) continue;
        ++rule.seen;
        if (rule.seen >= rule.nth && (rule.times == 0 || rule.seen < rule.nth + rule.times)) failing = true;
    }
    if (failing) {
        ++injected_;
        throw FileError("injected " + std::string(platform::rawValue(operation)) + " failure: " + path.string());
    }
}

platform::FileKind FaultyFileManager::kind(const fs::path& path) {
    // Asking what stands somewhere cannot fail; only the call is counted.
    std::lock_guard lock(mutex_);
    ++calls_[Operation::kind];
    return inner_->kind(path);
}

std::vector<fs::path> FaultyFileManager::contentsOfDirectory(const fs::path& folder, bool includeHidden) {
    check(Operation::list, folder);
    return inner_->contentsOfDirectory(folder, includeHidden);
}

std::string FaultyFileManager::readFile(const fs::path& path, std::size_t maxBytes) {
    check(Operation::read, path);
    return inner_->readFile(path, maxBytes);
}

void FaultyFileManager::writeFileAtomically(const fs::path& path, std::string_view bytes) {
    check(Operation::write, path);
    inner_->writeFileAtomically(path, bytes);
}

void FaultyFileManager::copyItem(const fs::path& from, const fs::path& to) {
    check(Operation::copy, from, to);
    inner_->copyItem(from, to);
}

void FaultyFileManager::cloneFile(const fs::path& from, const fs::path& to) {
    check(Operation::clone, from, to);
    inner_->cloneFile(from, to);
}

void FaultyFileManager::moveItem(const fs::path& from, const fs::path& to) {
    check(Operation::move, from, to);
    inner_->moveItem(from, to);
}

void FaultyFileManager::replaceItem(const fs::path& from, const fs::path& to) {
    check(Operation::replace, from, to);
    inner_->replaceItem(from, to);
}

void FaultyFileManager::removeItem(const fs::path& path) {
    check(Operation::remove, path);
    inner_->removeItem(path);
}

platform::FileAttributes FaultyFileManager::attributes(const fs::path& path) {
    check(Operation::attributes, path);
    return inner_->attributes(path);
}

void FaultyFileManager::setModificationTime(const fs::path& path, TimePoint time) {
    check(Operation::setModificationTime, path);
    inner_->setModificationTime(path, time);
}

void FaultyFileManager::createDirectory(const fs::path& folder, bool intermediates) {
    check(Operation::createDirectory, folder);
    inner_->createDirectory(folder, intermediates);
}

}  // namespace quillar::test
