#include "Quillar/structure/estimator/classification/ReferencePatterns.h"

namespace quillar::DocumentStructureEstimator {

const Regex& yearPattern() {
    static const Regex regex(std::u16string_view(
        uR"re((?<![0-9.,/:\-])(?:19[0-9]{2}|20[0-3][0-9])[a-z]?(?![0-9/])|(?:明治|大正|昭和|平成|令和)[\s　]?(?:元|[0-9]{1,2})[\s　]?年)re"));
    return regex;
}

const Regex& referenceCuePattern() {
    static const Regex regex(std::u16string_view(
        uR"re(\bet al\b|(?i:\bpp?\.\s*[0-9]|\bvol\.\s*[0-9]|\bno\.\s*[0-9])|arXiv|\bdoi\b|DOI:|https?:|www\.|\bISBN\b|\bPMID\b|\b[0-9]{2,5}\s?[–-]\s?[0-9]{2,5}\b|[0-9][\s　]?[巻卷号頁页]|第[\s　]?[0-9]{1,3}[\s　]?[巻卷号版刷集期])re"));
    return regex;
}

const Regex& authorInitialsPattern() {
    static const Regex regex(std::u16string_view(
        uR"re(\b[A-Z]\.\s?[A-Z]\.|\b[A-Z][a-z]+,\s[A-Z]\.|\b[A-Z][a-zA-Z-]+ [A-Z]{1,3}[,.]|\b[A-Z]\.\s[A-Z][a-z]+)re"));
    return regex;
}

const Regex& referenceNumberPattern() {
    static const Regex regex(std::u16string_view(
        uR"re(^[\s　]*(?:\[([0-9]{1,3})\]|([0-9]{1,3})\.(?=\s|[^\x00-\x7F])|\(([0-9]{1,3})\)(?=\s|[^\x00-\x7F])|([0-9]{1,3})\)(?![0-9])))re"));
    return regex;
}

const Regex& bracketLabelsPattern() {
    static const Regex regex(std::u16string_view(uR"re(^[\s　]*(?:\[[A-Za-z ]+\][\s　]*)+$)re"));
    return regex;
}

const Regex& appendixHeadingPattern() {
    static const Regex regex(
        std::u16string_view(
            uR"re(^[\s　]*(?:(?:(?:[0-9]{1,2}|[A-Z])\.?\s+)?(?:(?:Online|Technical|Supplementary|Supplemental|Artifact)\s+)?(?:Appendix|Appendices)\b|(?:Supplementary|Supplemental|Supporting)\s+(?:Materials?|Information|Notes?|Methods|Text|Data|Figures?|Tables?|Results|Discussion|Details|Documents?|Files?)\b|付[\s　]*録|附[\s　]*録|附[\s　]*录|補[\s　]*遺))re"),
        Regex::caseInsensitive);
    return regex;
}

const Regex& letterHeadingPattern() {
    static const Regex regex(std::u16string_view(uR"re(^[A-Z](?:\.[0-9]{1,2}){0,3}\.?\s+[A-Z]\S)re"));
    return regex;
}

}  // namespace quillar::DocumentStructureEstimator
