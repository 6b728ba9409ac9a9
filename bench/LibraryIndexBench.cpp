// Library index at library scale: fills an index with generated papers through the index's bulk write, then
// times the searches the library runs, one query at a time. Prints
//   papers=<n> blocks=<n> fill_s=<x>     (the writes, then the merge of the search tables that ends a fill)
//   <kind> queries=<n> median_ms=<x> p95_ms=<x>
// for blocks_bm25, blocks_literal (an English and a Japanese word), annotations and embedding_nearest (limit 50).
// The goal is a block-search median under 5 ms at 10,000 papers.
//
// Flags: --papers (10000) --blocks-per-paper (60) --annotations (5 a paper) --embedded-papers (1000) --queries (200)
//        --keep (leave the database in place, with the block queries' match expressions in "block_queries.txt"
//        beside it, and print its path, for running the same searches with other tools)
//        --reuse <database> (search a database kept by an earlier run instead of filling a new one)
// Text comes from the program's own seeded generator, so every run fills the same library.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "Platform/files/AppFolders.h"
#include "Quillar/library/index/LibraryIndex.h"

using namespace quillar;
namespace fs = std::filesystem;

namespace {

struct Options {
    long papers = 10000;
    long blocksPerPaper = 60;
    long annotations = 5;
    long embeddedPapers = 1000;
    long queries = 200;
    bool keep = false;
    std::string reuse;  // an index filled by an earlier run, searched as it is
};

constexpr std::size_t searchLimit = 50;
constexpr std::size_t dimensions = 1024;
constexpr const char* model = "bench-embedding";

// splitmix64: small, fast and the same on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    // In [low, high].
    long between(long low, long high) { return low + long(next() % std::uint64_t(high - low + 1)); }

private:
    std::uint64_t state_;
};

const char* const vocabulary[] = {
    "the", "of", "and", "to", "in", "a", "is", "that", "for", "we", "with", "on", "as", "by", "this", "are", "from",
    "be", "an", "which", "model", "data", "results", "method", "can", "our", "it", "at", "these", "not", "using",
    "each", "between", "two", "system", "analysis", "show", "used", "more", "network", "learning", "performance",
    "time", "also", "than", "set", "based", "one", "paper", "approach", "proposed", "different", "function", "first",
    "values", "number", "training", "however", "where", "such", "both", "high", "large", "given", "each", "structure",
    "information", "problem", "distribution", "process", "study", "present", "table", "figure", "section", "error",
    "parameters", "experiments", "energy", "models", "space", "order", "low", "algorithm", "neural", "field",
    "observed", "effect", "work", "features", "sample", "input", "output", "small", "state", "new", "case",
    "temperature", "linear", "previous", "optimal", "local", "global", "accuracy", "estimate", "measured", "signal",
    "surface", "layer", "dynamics", "theory", "equation", "gradient", "variance", "random", "matrix", "vector",
    "graph", "node", "edge", "protein", "cell", "gene", "expression", "sequence", "binding", "molecular", "density",
    "frequency", "phase", "transition", "quantum", "spin", "particle", "interaction", "magnetic", "optical",
    "wavelength", "spectrum", "resolution", "image", "segmentation", "detection", "classification", "regression",
    "inference", "bayesian", "posterior", "likelihood", "prior", "sampling", "convergence", "stability", "robust",
    "baseline", "benchmark", "dataset", "annotation", "evaluation", "metric", "precision", "recall", "language",
    "translation", "attention", "transformer", "embedding", "token", "corpus", "retrieval", "query", "document",
    "index", "search", "ranking", "relevance", "citation", "reference", "author", "journal", "review", "survey",
    "framework", "architecture", "module", "component", "pipeline", "implementation", "efficient", "scalable",
    "parallel", "memory", "compute", "hardware", "latency", "throughput", "bandwidth", "storage", "compression",
    "encoding", "decoding", "channel", "noise", "filter", "kernel", "convolution", "pooling", "activation",
    "dropout", "regularization", "overfitting", "generalization", "transfer", "domain", "adaptation", "supervised",
    "unsupervised", "reinforcement", "policy", "reward", "agent", "environment", "simulation", "experiment",
    "measurement", "uncertainty", "calibration", "correlation", "causal", "intervention", "treatment", "patients",
    "clinical", "trial", "cohort", "mortality", "risk", "exposure", "climate", "ocean", "atmosphere", "carbon",
    "emission", "soil", "species", "ecosystem", "population", "evolution", "selection", "mutation", "fitness",
    "genome", "variant", "phenotype", "tissue", "neuron", "synapse", "cortex", "stimulus", "response", "behaviour",
    "cognitive", "memory", "perception", "economic", "market", "price", "policy", "growth", "inflation", "labour",
    "trade", "finance", "investment", "asset", "portfolio", "volatility", "equilibrium", "game", "strategy",
    "mechanism", "auction", "contract", "incentive", "welfare", "inequality", "education", "social", "urban",
    "mobility", "transport", "traffic", "routing", "wireless", "sensor", "robot", "control", "trajectory",
    "planning", "navigation", "localization", "mapping", "reconstruction", "geometry", "mesh", "rendering",
    "shading", "texture", "illumination", "camera", "calibrated", "stereo", "depth", "motion", "tracking",
    "video", "audio", "speech", "acoustic", "music", "rhythm", "pitch", "harmonic", "resonance", "oscillation",
    "vibration", "fluid", "turbulence", "viscosity", "pressure", "flow", "boundary", "heat", "thermal",
    "conductivity", "diffusion", "reaction", "catalyst", "synthesis", "polymer", "crystal", "lattice", "defect",
    "alloy", "fracture", "fatigue", "strain", "stress", "elastic", "plastic", "deformation", "composite",
};
const char* const japanesePhrase = "深層学習による文書構造の解析";
const char* const japaneseWord = "文書構造";
// Query words leave out the commonest words, which nearly every block has and nobody searches for.
constexpr std::size_t commonestWords = 30;

// The vocabulary by rank: the base words first, then their derived forms, which make the long tail of rarer words
// that real prose has.
std::vector<std::string> rankedVocabulary() {
    std::vector<std::string> words(std::begin(vocabulary), std::end(vocabulary));
    const char* const suffixes[] = {"s", "ing", "ed", "al", "ity", "ness", "less", "wise"};
    const char* const prefixes[] = {"non", "re", "pre", "multi", "sub", "inter", "co", "over", "under", "anti"};
    std::vector<std::string> derived;
    for (const char* base : vocabulary) {
        if (std::strlen(base) < 5) continue;
        for (const char* suffix : suffixes) derived.push_back(std::string(base) + suffix);
        for (const char* prefix : prefixes) derived.push_back(prefix + std::string(base));
    }
    // Interleave the forms so that no one base word owns a stretch of ranks.
    Random shuffle(99);
    for (std::size_t i = derived.size(); i > 1; --i) std::swap(derived[i - 1], derived[shuffle.next() % i]);
    words.insert(words.end(), derived.begin(), derived.end());
    return words;
}

// Words drawn with Zipf weights (the k-th word weighs 1/k), as in real prose.
class Words {
public:
    Words() : words_(rankedVocabulary()) {
        double total = 0;
        for (std::size_t k = 0; k < words_.size(); ++k) cumulative_.push_back(total += 1.0 / double(k + 1));
        for (double& c : cumulative_) c /= total;
    }
    std::size_t drawRank(Random& random) const {
        auto at = std::upper_bound(cumulative_.begin(), cumulative_.end(), random.unit());
        return std::min<std::size_t>(std::size_t(at - cumulative_.begin()), words_.size() - 1);
    }
    const std::string& draw(Random& random) const { return words_[drawRank(random)]; }
    // Drawn with the same weights, but never one of the commonest words.
    const std::string& drawSearchWord(Random& random) const {
        std::size_t rank = drawRank(random);
        while (rank < commonestWords) rank = drawRank(random);
        return words_[rank];
    }
    std::string sentence(Random& random, long low = 8, long high = 30) const {
        long count = random.between(low, high);
        std::string text;
        for (long i = 0; i < count; ++i) {
            std::string word = draw(random);
            if (i == 0) word[0] = char(std::toupper(static_cast<unsigned char>(word[0])));
            if (i > 0) text += ' ';
            text += word;
        }
        return text + ".";
    }

private:
    std::vector<std::string> words_;
    std::vector<double> cumulative_;
};

struct Generator {
    Random random{20261217};
    Words words;
    long blockCounter = 0;

    DocumentBlock block(long index, const std::string& fileId) {
        DocumentBlock block;
        block.id = "b" + std::to_string(index);
        long roll = random.between(0, 99);
        std::string text;
        if (roll < 10) {
            block.kind = DocumentBlockKind::heading;
            text = words.sentence(random, 2, 8);
        } else if (roll < 18) {
            block.kind = DocumentBlockKind::caption;
            text = "Figure " + std::to_string(index) + ". " + words.sentence(random);
        } else if (roll < 22) {
            block.kind = DocumentBlockKind::reference;
            text = words.sentence(random, 8, 16);
        } else {
            block.kind = DocumentBlockKind::paragraph;
            long sentences = random.between(2, 6);
            for (long s = 0; s < sentences; ++s) text += (s ? " " : "") + words.sentence(random);
        }
        if (++blockCounter % 200 == 0) text += std::string(" ") + japanesePhrase + "。";
        block.text = text;
        block.sectionPath = {"Section " + std::to_string(index / 10)};
        block.quads.push_back(AnnotationPosition{{72, 700}, {540, 690}, 1 + index / 8});
        block.fingerprint = random.next();
        (void)fileId;
        return block;
    }

    DocumentAST paper(const std::string& fileId, long blocks) {
        DocumentAST ast;
        ast.fileId = fileId;
        for (long i = 0; i < blocks; ++i) ast.blocks.push_back(block(i, fileId));
        return ast;
    }

    std::vector<TextAnnotation> annotations(const DocumentAST& paper, long count) {
        std::vector<TextAnnotation> list;
        for (long i = 0; i < count && !paper.blocks.empty(); ++i) {
            const DocumentBlock& block = paper.blocks[std::size_t(random.between(0, long(paper.blocks.size()) - 1))];
            TextAnnotation annotation;
            annotation.id = paper.fileId + "-a" + std::to_string(i);
            annotation.kind = AnnotationKind::highlight;
            annotation.color = {255, 212, 0};
            annotation.text = block.text->substr(0, 160);
            if (random.between(0, 1) == 0) annotation.comment = words.sentence(random, 4, 14);
            annotation.createdAt = TimePoint(std::chrono::seconds(1'700'000'000 + i));
            annotation.positions = block.quads;
            list.push_back(std::move(annotation));
        }
        return list;
    }

    std::vector<float> unitVector() {
        std::vector<float> vector(dimensions);
        double norm = 0;
        for (float& x : vector) {
            x = float(random.unit() * 2 - 1);
            norm += double(x) * x;
        }
        float scale = float(1 / std::sqrt(norm));
        for (float& x : vector) x *= scale;
        return vector;
    }

    // A query of one or two words, as a reader types them.
    std::string query() {
        std::string first = words.drawSearchWord(random);
        if (random.between(0, 1) == 0) return first;
        return first + " " + words.drawSearchWord(random);
    }
};

bool eligibleForEmbedding(const DocumentBlock& block) {
    if (block.kind != DocumentBlockKind::paragraph && block.kind != DocumentBlockKind::caption) return false;
    // Characters, as the index counts them: every generated character but the Japanese phrase is one byte.
    std::size_t characters = 0;
    for (unsigned char c : *block.text) characters += (c & 0xC0) != 0x80;
    return characters >= 80;
}

// Papers go to the index as a library is filled: many to a transaction, with their vectors after them.
constexpr std::size_t fillBatch = 100;

void fill(LibraryIndex& index, const Options& options, Generator& generator, long& blocks) {
    std::vector<LibraryIndex::PaperWrite> batch;
    std::vector<LibraryIndex::EmbeddingRow> rows;
    for (long p = 0; p < options.papers; ++p) {
        std::string fileId = "paper" + std::to_string(p);
        DocumentAST ast = generator.paper(fileId, options.blocksPerPaper);
        RemoteDocument document;
        document.id = "doc" + std::to_string(p);
        document.title = generator.words.sentence(generator.random, 4, 12);
        LibraryIndex::PaperWrite paper{fileId, document, "sha" + std::to_string(p), std::nullopt, std::nullopt};
        blocks += long(ast.blocks.size());
        if (options.annotations > 0) paper.annotations = generator.annotations(ast, options.annotations);
        if (p < options.embeddedPapers) {
            for (const auto& block : ast.blocks)
                if (eligibleForEmbedding(block)) rows.push_back({fileId, block.id, generator.unitVector()});
        }
        paper.structure = std::move(ast);
        batch.push_back(std::move(paper));
        if (batch.size() >= fillBatch || p + 1 == options.papers) {
            index.writePapers(std::move(batch));
            batch.clear();
            index.storeEmbeddings(rows, model);
            rows.clear();
        }
    }
}

void report(const char* kind, std::vector<double> milliseconds) {
    if (milliseconds.empty()) {
        std::printf("%s queries=0 median_ms=0 p95_ms=0\n", kind);
        return;
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    auto at = [&](double q) { return milliseconds[std::min(milliseconds.size() - 1, std::size_t(q * double(milliseconds.size())))]; };
    std::printf("%s queries=%zu median_ms=%.3f p95_ms=%.3f\n", kind, milliseconds.size(), at(0.5), at(0.95));
    std::fflush(stdout);
}

template <class Query>
std::vector<double> timed(long count, Query&& query) {
    std::vector<double> times;
    for (long i = 0; i < count; ++i) {
        auto start = std::chrono::steady_clock::now();
        query(i);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return times;
}

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (flag == "--keep") {
            options.keep = true;
            continue;
        }
        if (flag == "--reuse" && i + 1 < argc) {
            options.reuse = argv[++i];
            continue;
        }
        long* target = flag == "--papers"             ? &options.papers
                       : flag == "--blocks-per-paper" ? &options.blocksPerPaper
                       : flag == "--annotations"      ? &options.annotations
                       : flag == "--embedded-papers"  ? &options.embeddedPapers
                       : flag == "--queries"          ? &options.queries
                                                      : nullptr;
        if (!target || i + 1 >= argc) return false;
        char* end = nullptr;
        long value = std::strtol(argv[++i], &end, 10);
        if (!end || *end != '\0' || value < 0) return false;
        *target = value;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s [--papers N] [--blocks-per-paper N] [--annotations N] [--embedded-papers N] "
                     "[--queries N] [--keep | --reuse DATABASE]\n",
                     argv[0]);
        return 2;
    }
    const bool reusing = !options.reuse.empty();
    fs::path folder = reusing ? fs::path(options.reuse).parent_path()
                              : platform::AppFolders::privateTemporary() /
                                    ("library-index-bench-" + std::to_string(::getpid()));
    if (!reusing) fs::create_directories(folder);
    const fs::path file = reusing ? fs::path(options.reuse) : folder / LibraryIndex::fileName;
    {
        LibraryIndex index(file);
        if (reusing) {
            auto stats = index.stats();
            std::printf("papers=%lld blocks=%lld fill_s=0 (reused)\n", (long long)stats.documents,
                        (long long)stats.blocks);
        } else {
            Generator generator;
            long blocks = 0;
            auto start = std::chrono::steady_clock::now();
            fill(index, options, generator, blocks);
            index.mergeSearchTables();  // as the catch-up pass does after a fill
            double fillSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("papers=%ld blocks=%ld fill_s=%.1f\n", options.papers, blocks, fillSeconds);
        }
        std::fflush(stdout);

        Generator queryWords;  // its own stream, so the queries do not depend on the fill size
        std::vector<std::string> englishQueries;
        for (long i = 0; i < options.queries; ++i) englishQueries.push_back(queryWords.query());
        std::size_t found = 0;

        report("blocks_bm25", timed(options.queries, [&](long i) {
            found += index.searchBlocks(englishQueries[std::size_t(i)], searchLimit).size();
        }));
        report("blocks_literal", timed(options.queries, [&](long i) {
            std::string word = englishQueries[std::size_t(i)].substr(0, englishQueries[std::size_t(i)].find(' '));
            found += index.searchBlocks(word + " " + japaneseWord, searchLimit).size();
        }));
        report("annotations", timed(options.queries, [&](long i) {
            found += index.searchAnnotations(englishQueries[std::size_t(i)], std::nullopt, searchLimit).size();
        }));
        std::vector<std::vector<float>> vectors;
        for (long i = 0; i < options.queries; ++i) vectors.push_back(queryWords.unitVector());
        report("embedding_nearest", timed(options.queries, [&](long i) {
            found += index.embeddedBlocksExcludingFile(vectors[std::size_t(i)], model, searchLimit, std::nullopt).size();
        }));
        std::fprintf(stderr, "hits=%zu\n", found);
    }
    if (reusing) {
        // The reused database stays as it was found.
    } else if (options.keep) {
        std::printf("database=%s\n", file.c_str());
        // The block queries' match expressions, one a line, for running the same searches with other tools.
        Generator queryWords;
        std::FILE* out = std::fopen((folder / "block_queries.txt").c_str(), "w");
        for (long i = 0; out && i < options.queries; ++i)
            if (auto expression = LibraryIndex::ftsMatchExpression(queryWords.query()))
                std::fprintf(out, "%s\n", expression->c_str());
        if (out) std::fclose(out);
    } else {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    return 0;
}
