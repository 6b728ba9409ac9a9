#pragma once
// A plain tap on a page as the reader hears of it: a tap, or one that put the text selection away.
namespace quillar {

enum class ReaderPageTap { plain, putSelectionAway };

}  // namespace quillar
