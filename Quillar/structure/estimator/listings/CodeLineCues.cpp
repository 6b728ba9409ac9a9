// Whether a piece of line text reads as code: one scan over its units, then only the patterns that the characters
// present can satisfy, a score of small token cues, and a count of common English words.
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <array>
#include <string>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/text/LineJoin.h"
#include "Quillar/structure/estimator/listings/Listings.h"
#include "Quillar/structure/estimator/records/TextTests.h"
#include "Quillar/structure/estimator/text/WordCounts.h"

namespace quillar::DocumentStructureEstimator {

const Regex& codeLinePattern() {
    static const Regex regex(std::u16string_view(
        uR"re(^\s*(?:\d{1,3}\s+)?(?:)re"
        uR"re(>>>\s|\.\.\.\s+\S|\$\s+[A-Za-z./~]|//(?:\s|$)|/\*|\*/|<!--)re"
        uR"re(|>\s+(?:(?:git|cd|ls|pip3?|python3?|conda|npm|npx|yarn|make|cmake|sudo|curl|wget|mkdir|rm|cp|mv|cat|echo|export|source|docker|kubectl|brew|apt|apt-get|cargo|go|java|javac|node|bash|sh|zsh|tar|unzip|chmod|ssh|scp)(?:\s|$)|\.{1,2}/\S))re"
        uR"re(|(?:def|class|func|fn|function|sub|procedure|proc|macro)\s+[A-Za-z_]\w*\s*[(:{<\[])re"
        uR"re(|import\s+(?:[A-Za-z_][\w.*]*(?:\s+as\s+\w+)?(?:\s*,\s*[A-Za-z_][\w.*]*(?:\s+as\s+\w+)?)*|["'<][^"'>]*["'>]|\()\s*;?\s*$)re"
        uR"re(|from\s+[A-Za-z_.][\w.]*\s+import\b|from\s+[A-Za-z_]\w*(?:\.\w+)+\s*$)re"
        uR"re(|using\s+(?:namespace\s+)?[\w.:]+(?:\s*=\s*[\w.:<>]+)?\s*;|package\s+[\w.]+\s*;?\s*$|namespace\s+\w+\s*\{?\s*$)re"
        uR"re(|require\s*\(?\s*["']|#?include\s*[<"]|export\s+(?:default|const|function|class|[A-Z_]+=))re"
        uR"re(|(?:if|elif|else\s+if|for|foreach|while|try|except|finally|with|switch|case|unless|until|catch|select)\b.*[:{]\s*$)re"
        uR"re(|(?:else|try|finally|do|end|fi|done|begin|pass|break|continue|default)\s*[:{;]?\s*$)re"
        uR"re(|(?:var|let|const|val|type|struct|enum|interface|public|private|protected|static|final|void|unsigned)\s+[A-Za-z_*&]\w*)re"
        uR"re())re"));
    return regex;
}

const Regex& codeShapePattern() {
    static const Regex regex(std::u16string_view(
        uR"re(^\s*(?:\d{1,3}\s+)?(?:)re"
        uR"re(#\s*[A-Za-z!-])re"
        uR"re(|(?:[a-z_][\w.\[\]"']*(?:\s*,\s*[a-z_][\w.\[\]]*)*|[A-Z][A-Z0-9_]{2,})\s*(?:=(?!=)|\+=|-=|\*=|/=|:=)\s*\S)re"
        uR"re(|[A-Za-z_][\w.]*\((?:[^()]|\([^()]*\))*\)\s*[;:{]?\s*$)re"
        uR"re(|[\]})][\]})\s]*[;,]?\s*$)re"
        uR"re())re"));
    return regex;
}

const Regex& codeStatementPattern() {
    static const Regex regex(std::u16string_view(
        uR"re(^\s*(?:\d{1,3}\s+)?(?:return|yield|raise|throw|await|defer|assert|del|print|echo|go)\b(.*)$)re"));
    return regex;
}

namespace {

enum TokenPattern : std::size_t {
    snakeCaseName = 0,
    dottedCall = 1,
    operatorToken = 2,
    emptyPair = 3,
    quotedArgument = 4,
    codeLineEnd = 5,
    trailingComment = 6,
};

}  // namespace

const std::vector<Regex>& codeTokenPatterns() {
    static const std::vector<Regex> patterns{
        Regex(std::u16string_view(uR"re(\b[A-Za-z]+_[A-Za-z0-9_]+\b)re")),
        Regex(std::u16string_view(uR"re(\b[A-Za-z_]\w*\.[A-Za-z_]\w*\()re")),
        Regex(std::u16string_view(uR"re(->|=>|::|!=|==|<=|>=|&&|\|\||\+=|-=|:=|\*\*)re")),
        Regex(std::u16string_view(uR"re(\(\)|\[\]|\{\})re")),
        Regex(std::u16string_view(uR"re(["'’”][^"'’”]*["'’”]\s*[,)\]])re")),
        Regex(std::u16string_view(uR"re([{;]\s*$|\)\s*:\s*$)re")),
        Regex(std::u16string_view(uR"re(\S\s+(?:#|//)\s)re")),
    };
    return patterns;
}

const std::vector<Regex>& identifierTokenPatterns() {
    static const std::vector<Regex> patterns{
        Regex(std::u16string_view(uR"re(\b[A-Za-z]+_[A-Za-z0-9_]+\b)re")),
        Regex(std::u16string_view(uR"re(\b[A-Za-z_]\w*\.[A-Za-z_]\w*\()re")),
        Regex(std::u16string_view(uR"re(\(\)|\[\]|\{\})re")),
    };
    return patterns;
}

const std::set<std::u16string>& proseStopWords() {
    static const std::set<std::u16string> words{
        u"the", u"of",    u"and", u"to",   u"a",     u"in",   u"is",    u"that", u"for",   u"it",  u"as",
        u"with", u"was",  u"on",  u"are",  u"be",    u"by",   u"this",  u"we",   u"an",    u"or",  u"from",
        u"at",  u"which", u"not", u"can",  u"has",   u"have", u"were",  u"their", u"its",  u"but", u"they",
        u"you", u"he",    u"she", u"his",  u"her",   u"there", u"what", u"when", u"who",   u"will", u"would",
    };
    return words;
}

std::vector<std::u16string_view> whitespaceSeparatedWords(std::u16string_view text) {
    std::vector<std::u16string_view> words;
    std::size_t start = 0, i = 0;
    while (i < text.size()) {
        std::size_t at = i;
        UChar32 c;
        U16_NEXT(text.data(), i, text.size(), c);
        if (!u_hasBinaryProperty(c, UCHAR_WHITE_SPACE)) continue;
        if (at > start) words.push_back(text.substr(start, at - start));
        start = i;
    }
    if (text.size() > start) words.push_back(text.substr(start));
    return words;
}

namespace {

// What one pass over the units finds; the flags let a pattern be skipped when it cannot match.
struct CharacterScan {
    int quotes = 0;
    bool hasOperator = false;
    bool hasEmptyPair = false;
    bool underscore = false, period = false, openParenthesis = false;
    bool numberSign = false, twoSlashes = false, comma = false, colon = false;
    bool closeParenthesis = false, closeBracket = false, semicolon = false, openBrace = false;
};

bool isTwoUnitOperator(char16_t before, char16_t unit) {
    static constexpr std::array<std::u16string_view, 13> operators{u"->", u"=>", u"::", u"!=", u"==", u"<=", u">=",
                                                                   u"&&", u"||", u"+=", u"-=", u":=", u"**"};
    for (auto op : operators) {
        if (op[0] == before && op[1] == unit) return true;
    }
    return false;
}

CharacterScan scanCharacters(std::u16string_view text) {
    CharacterScan scan;
    char16_t before = 0;
    for (char16_t unit : text) {
        switch (unit) {
            case u'"': case u'\'': case 0x2019: case 0x201D: ++scan.quotes; break;
            case u'_': scan.underscore = true; break;
            case u'.': scan.period = true; break;
            case u'(': scan.openParenthesis = true; break;
            case u'#': scan.numberSign = true; break;
            case u',': scan.comma = true; break;
            case u':': scan.colon = true; break;
            case u')': scan.closeParenthesis = true; break;
            case u']': scan.closeBracket = true; break;
            case u';': scan.semicolon = true; break;
            case u'{': scan.openBrace = true; break;
            default: break;
        }
        if (before == u'/' && unit == u'/') scan.twoSlashes = true;
        if ((before == u'(' && unit == u')') || (before == u'[' && unit == u']') || (before == u'{' && unit == u'}'))
            scan.hasEmptyPair = true;
        if (before != 0 && isTwoUnitOperator(before, unit)) scan.hasOperator = true;
        before = unit;
    }
    return scan;
}

bool holdsAny(std::u16string_view text, std::u16string_view characters) {
    return text.find_first_of(characters) != std::u16string_view::npos;
}

// How many of the seven token cues hold; stops counting at 2.
int tokenScore(std::u16string_view text, const CharacterScan& scan) {
    const auto& patterns = codeTokenPatterns();
    int score = 0;
    if (scan.underscore && patterns[snakeCaseName].hasMatch(text)) ++score;
    if (scan.period && scan.openParenthesis && patterns[dottedCall].hasMatch(text)) ++score;
    if (scan.hasOperator) ++score;
    if (scan.hasEmptyPair) ++score;
    if (score < 2 && scan.quotes >= 2 && (scan.comma || scan.closeParenthesis || scan.closeBracket) &&
        patterns[quotedArgument].hasMatch(text))
        ++score;
    if (score < 2 && (scan.openBrace || scan.semicolon || (scan.closeParenthesis && scan.colon)) &&
        patterns[codeLineEnd].hasMatch(text))
        ++score;
    if (score < 2 && (scan.numberSign || scan.twoSlashes) && patterns[trailingComment].hasMatch(text)) ++score;
    return score;
}

bool statementCue(std::u16string_view text) {
    auto match = codeStatementPattern().firstMatch(text);
    if (!match) return false;
    if (whitespaceSeparatedWords(text).size() <= 5) return true;
    auto rest = match->group(1);
    return rest && holdsAny(text.substr(rest->location, rest->length), codeStatementMarkers);
}

bool hasStrongCue(std::u16string_view text, const CharacterScan& scan) {
    return codeLinePattern().hasMatch(text) || statementCue(text) || tokenScore(text, scan) >= 2;
}

bool findsIdentifierTokens(std::u16string_view text, const CharacterScan& scan) {
    if (!scan.underscore && !scan.hasEmptyPair && !(scan.period && scan.openParenthesis)) return false;
    std::u16string kept;
    for (auto word : whitespaceSeparatedWords(text)) {
        if (isLinkLike(word) || holdsAny(word, linkCharacters)) continue;
        if (!kept.empty()) kept += u' ';
        kept += word;
    }
    for (const auto& pattern : identifierTokenPatterns()) {
        if (pattern.hasMatch(kept)) return true;
    }
    return false;
}

bool isPunctuationScalar(UChar32 c) { return u_ispunct(c); }

// The word without leading and trailing punctuation scalars.
std::u16string_view strippingPunctuation(std::u16string_view word) {
    std::size_t start = 0, end = word.size();
    while (start < end) {
        std::size_t next = start;
        UChar32 c;
        U16_NEXT(word.data(), next, end, c);
        if (!isPunctuationScalar(c)) break;
        start = next;
    }
    while (end > start) {
        std::size_t previous = end;
        UChar32 c;
        U16_PREV(word.data(), start, previous, c);
        if (!isPunctuationScalar(c)) break;
        end = previous;
    }
    return word.substr(start, end - start);
}

bool consistsOfLetters(std::u16string_view word) {
    for (auto range : characterRanges(word)) {
        if (!isLetterCharacter(word.substr(range.location, range.length))) return false;
    }
    return true;
}

bool readsAsRunningEnglish(std::u16string_view text) {
    std::int64_t letterWords = 0, stopWords = 0;
    for (auto word : whitespaceSeparatedWords(text)) {
        auto core = strippingPunctuation(word);
        if (core.empty() || !consistsOfLetters(core)) continue;
        ++letterWords;
        if (core.size() <= 8 && proseStopWords().contains(utf16(lowercased(utf8(core))))) ++stopWords;
    }
    return letterWords >= 6 && 5 * stopWords >= letterWords;
}

}  // namespace

CodeLineCues codeLineCues(std::u16string_view text, bool typewriter, bool force) {
    CharacterScan scan = scanCharacters(text);
    CodeLineCues cues;
    cues.isStatement = hasStrongCue(text, scan);
    cues.readsAsCode = cues.isStatement || codeShapePattern().hasMatch(text);
    cues.hasIdentifierTokens = typewriter && findsIdentifierTokens(text, scan);
    cues.readsAsProse = force && !cues.readsAsCode && readsAsRunningEnglish(text);
    return cues;
}

}  // namespace quillar::DocumentStructureEstimator
