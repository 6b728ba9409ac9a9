#pragma once
// Small builders and a raw look into an index file, for the library index tests.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/annotations/TextAnnotation.h"
#include "Quillar/library/index/LibraryIndexDatabase.h"
#include "Quillar/structure/model/DocumentAST.h"

namespace quillar::test {

inline DocumentBlock makeBlock(std::string id, DocumentBlockKind kind, std::optional<std::string> text,
                               std::int64_t page = 1) {
    DocumentBlock block;
    block.id = std::move(id);
    block.kind = kind;
    block.text = std::move(text);
    if (page > 0) block.quads.push_back(AnnotationPosition{{0, 20}, {100, 10}, page});
    return block;
}

inline DocumentAST makeAST(std::vector<DocumentBlock> blocks) {
    DocumentAST ast;
    ast.fileId = "paper";
    ast.blocks = std::move(blocks);
    return ast;
}

inline TextAnnotation makeAnnotation(std::string id, AnnotationKind kind = AnnotationKind::highlight) {
    TextAnnotation annotation;
    annotation.id = std::move(id);
    annotation.kind = kind;
    annotation.color = {255, 212, 0};
    annotation.createdAt = TimePoint(std::chrono::seconds(1'700'000'000));
    return annotation;
}

// Every row of a statement, through a connection of its own.
inline std::vector<LibraryIndexDatabase::Row> rowsOf(const std::filesystem::path& file, const std::string& sql,
                                                     const std::vector<LibraryIndexDatabase::Value>& values = {}) {
    LibraryIndexDatabase db(file);
    return db.query(sql, values);
}

inline std::int64_t countOf(const std::filesystem::path& file, const std::string& sql,
                            const std::vector<LibraryIndexDatabase::Value>& values = {}) {
    LibraryIndexDatabase db(file);
    return db.queryInteger(sql, values);
}

template <class T>
const T* valueAs(const LibraryIndexDatabase::Row& row, std::string_view column) {
    return std::get_if<T>(&row[column]);
}

}  // namespace quillar::test
