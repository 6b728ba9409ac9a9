#include "Quillar/library/screen/LibraryMoreMenuItems.h"

#include <memory>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

namespace {

using Role = LibraryControlDescriptor::Role;

LibraryControlDescriptor item(const char* id, const char* key, const char* symbol, bool enabled) {
    LibraryControlDescriptor d;
    d.id = id;
    d.titleKey = key;
    d.symbol = symbol;
    d.enabled = enabled;
    return d;
}

LibraryControlDescriptor textLine(const char* id, std::string text) {
    LibraryControlDescriptor d;
    d.id = id;
    d.role = Role::text;
    d.enabled = false;
    d.text = std::move(text);
    return d;
}

void append(LibraryControlList& to, const LibraryControlList& items) { to.insert(to.end(), items.begin(), items.end()); }

}  // namespace

LibraryControlList LibraryMoreMenuItems::extractionItems(const Inputs& in) {
    const bool enabled = !in.isSyntheticFixture && !in.documentsIsEmpty;
    auto cards = item("paperCards", "ai.cards.menu", "rectangle.stack.badge.person.crop", enabled);
    cards.shown = in.offersPaperCards;
    return {item("figures", "extract.menu.figures", "photo.on.rectangle", enabled),
            item("sections", "extract.menu.sections", "tablecells", enabled), cards};
}

LibraryControlList LibraryMoreMenuItems::moreMenu(const Inputs& in) {
    LibraryControlList items;
    if (in.usesDesktopLayout) {
        append(items, extractionItems(in));
        items.push_back(LibraryControlDescriptor::divider("extractionDivider"));
    }
    items.push_back(item("select", "library.action.select", "checkmark.circle",
                         !in.isSyntheticFixture && !in.isBulkWorking && !in.isSwitchingScope && !in.visibleIsEmpty));
    items.push_back(LibraryControlDescriptor::divider("selectDivider"));
    items.push_back(item("addPDF", "library.a11y.add_pdf_zozudu", "doc.badge.plus",
                         !in.isUploadingPDF && !in.isSyntheticFixture));
    items.push_back(item("openLocalPDF", "local_pdf.open", "doc", true));
    items.push_back(item("archiveExport", "archive.export", "square.and.arrow.up",
                         !in.isSyntheticFixture && !in.documentsIsEmpty));
    if (!in.usesDesktopLayout) append(items, extractionItems(in));
    items.push_back(LibraryControlDescriptor::divider("themesDivider"));
    items.push_back(item("themes", "themes.none", "lightbulb", true));
    items.push_back(LibraryControlDescriptor::divider("syncDivider"));
    return items;
}

LibraryControlDescriptor LibraryMoreMenuItems::syncMenu(const SyncInputs& in) {
    auto menu = item("syncMenu", "library.sync.menu", "arrow.triangle.2.circlepath", in.isSignedIn);
    menu.role = Role::submenu;
    return menu;
}

LibraryControlList LibraryMoreMenuItems::syncMenuItems(const SyncInputs& in) {
    LibraryControlList items;
    if (in.lastSyncText)
        items.push_back(textLine("lastSync", L10nCatalog::localizedText("library.last_sync") + ": " + *in.lastSyncText));
    items.push_back(textLine("status", in.statusText));
    items.push_back(LibraryControlDescriptor::divider("statusDivider"));
    items.push_back(item("syncNow", "library.sync_delta", "arrow.clockwise", !in.isBusy && !in.isSyntheticFixture));
    auto prefetch = item("prefetch", in.prefetchableCount >= 1 ? "library.prefetch.action_count"
                                                                : "library.prefetch.action",
                         "arrow.down.circle", !in.isBusy && in.prefetchableCount > 0 && !in.isSyntheticFixture);
    if (in.prefetchableCount >= 1) prefetch.titleArgument = in.prefetchableCount;
    items.push_back(prefetch);
    items.push_back(LibraryControlDescriptor::divider("detailsDivider"));
    items.push_back(item("syncDetails", "library.sync.details.title", "list.bullet.rectangle", true));
    if (in.watchFolderConfigured) {
        items.push_back(LibraryControlDescriptor::divider("watchFolderDivider"));
        items.push_back(textLine("watchFolderNotice", L10nCatalog::localizedText("watch_folder.library_notice")));
    }
    return items;
}

std::string LibraryMoreMenuItems::lastSyncDateText(TimePoint date, const std::string& localeCode) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(localeCode.c_str());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) return {};
    const auto pattern = generator->getBestPattern(icu::UnicodeString("yMMMdjmm"), status);
    if (U_FAILURE(status)) return {};
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status)) return {};
    // The zone is looked up on every call, so a change of the system's zone shows at once.
    format.adoptTimeZone(icu::TimeZone::detectHostTimeZone());
    const auto milliseconds = std::chrono::duration<double, std::milli>(date.time_since_epoch()).count();
    icu::UnicodeString text;
    format.format(milliseconds, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace quillar
