#include "tests/pdf/PDFReaderTestFiles.h"

#include <zlib.h>

#include <QProcess>
#include <QStringList>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace quillar::test {

namespace {

std::string entryLine(std::int64_t offset) {
    char line[21];
    std::snprintf(line, sizeof line, "%010lld 00000 n \n", static_cast<long long>(offset));
    return line;
}

std::int64_t highestNumber(const HandMadePDF& pdf) {
    std::int64_t highest = 0;
    for (const auto& [number, body] : pdf.objects) highest = std::max(highest, number);
    return highest;
}

}  // namespace

std::string HandMadePDF::withTable() const {
    std::string file = header;
    std::map<std::int64_t, std::int64_t> offsets;
    for (const auto& [number, body] : objects) {
        offsets[number] = static_cast<std::int64_t>(file.size());
        file += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    const auto size = highestNumber(*this) + 1;
    const auto xref = file.size();
    file += "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f \n";
    for (std::int64_t number = 1; number < size; ++number) {
        file += offsets.contains(number) ? entryLine(offsets[number]) : std::string("0000000000 00000 f \n");
    }
    file += "trailer\n<< /Size " + std::to_string(size) + " " + trailerEntries + " >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    return file;
}

std::string HandMadePDF::withXrefStream(std::int64_t streamNumber) const {
    std::string file = header;
    std::map<std::int64_t, std::int64_t> offsets;
    for (const auto& [number, body] : objects) {
        offsets[number] = static_cast<std::int64_t>(file.size());
        file += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    const auto xref = static_cast<std::int64_t>(file.size());
    offsets[streamNumber] = xref;
    std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> inStreams;
    auto size = std::max(highestNumber(*this), streamNumber) + 1;
    for (const auto& [number, stream, index] : compressed) {
        inStreams[number] = {stream, index};
        size = std::max(size, number + 1);
    }
    std::string rows;
    auto addRow = [&](int type, std::int64_t field2, std::int64_t field3) {
        rows.push_back(static_cast<char>(type));
        for (int shift = 24; shift >= 0; shift -= 8) rows.push_back(static_cast<char>((field2 >> shift) & 0xFF));
        rows.push_back(static_cast<char>(field3));
    };
    for (std::int64_t number = 0; number < size; ++number) {
        if (auto found = offsets.find(number); found != offsets.end()) {
            addRow(1, found->second, 0);
        } else if (auto in = inStreams.find(number); in != inStreams.end()) {
            addRow(2, in->second.first, in->second.second);
        } else {
            addRow(0, 0, 0);
        }
    }
    file += std::to_string(streamNumber) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(size) +
            " /W [1 4 1] " + trailerEntries + " /Length " + std::to_string(rows.size()) + " >>\nstream\n" + rows +
            "\nendstream\nendobj\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return file;
}

HandMadePDF HandMadePDF::pages(int pages) {
    HandMadePDF pdf;
    pdf.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < pages; ++i) kids += std::to_string(3 + i) + " 0 R ";
    pdf.add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    for (int i = 0; i < pages; ++i) pdf.add(3 + i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    return pdf;
}

std::string streamBody(const std::string& entries, const std::string& data) {
    return "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

std::string deflated(const std::string& data) {
    uLongf size = compressBound(data.size());
    std::string output(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(output.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  data.size(), Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("compress2");
    }
    output.resize(size);
    return output;
}

CommandResult runCommand(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList list;
    for (const auto& argument : arguments) list << QString::fromStdString(argument);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QString::fromStdString(program), list);
    if (!process.waitForFinished(60'000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString()};
}

CommandResult runQpdf(const std::vector<std::string>& arguments) { return runCommand("qpdf", arguments); }

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream input(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << input.rdbuf();
    return buffer.str();
}

}  // namespace quillar::test
