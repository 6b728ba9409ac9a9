#pragma once
// The tabs of the reader sidebar, stored by their raw values; the case order is the order of the sidebar's picker.
#include "Quillar/foundation/records/RawValueEnum.h"

namespace quillar {

enum class ReaderSidebarTab { thumbnails, annotations, outline, figures };

template <>
struct EnumRawValues<ReaderSidebarTab> {
    static constexpr std::array<std::string_view, 4> values = {"thumbnails", "annotations", "outline", "figures"};
};

// The catalogue key of the tab's title; the outline tab shares the toolbar's key.
constexpr std::string_view titleKey(ReaderSidebarTab tab) {
    switch (tab) {
        case ReaderSidebarTab::thumbnails: return "reader.sidebar.thumbnails";
        case ReaderSidebarTab::annotations: return "reader.sidebar.annotations";
        case ReaderSidebarTab::outline: return "reader.toolbar.outline";
        case ReaderSidebarTab::figures: return "reader.sidebar.figures";
    }
    return "reader.toolbar.outline";
}

}  // namespace quillar
