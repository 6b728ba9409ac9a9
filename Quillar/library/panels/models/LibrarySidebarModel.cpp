#include "Quillar/library/panels/models/LibrarySidebarModel.h"

#include <algorithm>

#include "Quillar/foundation/interface/WebLinks.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/LibraryScope.h"
#include "Quillar/library/catalog/list/LibraryCollectionFilter.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/panels/SidebarSignInRules.h"
#include "Quillar/library/panels/SidebarTagColor.h"
#include "Quillar/zozudu/ZozuduProvider.h"
#include "Quillar/zozudu/models/ZozuduSession.h"

namespace quillar {

namespace {

using Row = LibrarySidebarRow;
using Kind = LibrarySidebarRow::Kind;

std::string text(const char* key) { return L10nCatalog::localizedText(key); }

Row textRow(std::string id, Kind kind, std::string section, std::string title) {
    Row row;
    row.id = std::move(id);
    row.kind = kind;
    row.section = std::move(section);
    row.title = std::move(title);
    return row;
}

}  // namespace

bool LibrarySidebarRow::isActionable() const {
    switch (kind) {
        case Kind::tagsEmpty:
        case Kind::notice:
        case Kind::registerHint:
        case Kind::localPDFs:
        case Kind::footerText: return false;
        default: return isEnabled;
    }
}

const char* LibrarySidebarRow::kindName(Kind kind) {
    switch (kind) {
        case Kind::smartView: return "smartView";
        case Kind::library: return "library";
        case Kind::createCollection: return "createCollection";
        case Kind::collection: return "collection";
        case Kind::tagsEmpty: return "tagsEmpty";
        case Kind::tagsClear: return "tagsClear";
        case Kind::tag: return "tag";
        case Kind::notice: return "notice";
        case Kind::signIn: return "signIn";
        case Kind::registerHint: return "registerHint";
        case Kind::sample: return "sample";
        case Kind::allDocuments: return "allDocuments";
        case Kind::localPDFs: return "localPDFs";
        case Kind::footerText: return "footerText";
    }
    return "";
}

LibrarySidebarModel::LibrarySidebarModel(QObject* parent) : QObject(parent) {}

LibrarySidebarModel::LibrarySidebarModel(LibraryScreenModel& screen, QObject* parent) : QObject(parent) {
    setScreen(&screen);
}

void LibrarySidebarModel::setScreen(LibraryScreenModel* screen) {
    if (screen_ == screen) return;
    for (auto& connection : connections_) disconnect(connection);
    connections_.clear();
    screen_ = screen;
    follow();
    emit screenChanged();
    emit placeChanged();
    emit rowsChanged();
}

// The rows are drawn again whenever the session, the model or the screen changes a value they show.
void LibrarySidebarModel::follow() {
    if (!screen_) return;
    auto* model = screen_->model();
    auto rowsChanged = [this] { emit this->rowsChanged(); };
    using M = LibraryModel;
    for (auto signal : {&M::documentsChanged, &M::collectionsChanged, &M::groupsChanged,
                        &M::documentIDsByCollectionChanged, &M::scopeChanged, &M::collectionFilterChanged,
                        &M::selectedTagsChanged, &M::isLoadingChanged, &M::isSyntheticFixtureChanged,
                        &M::localCacheEpochChanged, &M::smartViewCountsCacheChanged, &M::duplicateGroupsCacheChanged,
                        &M::trashedDocumentsChanged})
        connections_.push_back(connect(model, signal, this, rowsChanged));
    auto& session = screen_->session();
    connections_.push_back(connect(&session, &ZozuduSession::authStateChanged, this, rowsChanged));
    connections_.push_back(connect(&session, &ZozuduSession::accountsChanged, this, rowsChanged));
    using S = LibraryScreenModel;
    for (auto signal : {&S::libraryPlaceChanged, &S::sidebarSignInNoticeChanged, &S::isSigningInFromSidebarChanged})
        connections_.push_back(connect(screen_, signal, this, rowsChanged));
    connections_.push_back(connect(screen_, &S::libraryPlaceChanged, this, &LibrarySidebarModel::placeChanged));
}

bool LibrarySidebarModel::isSignedIn() const { return screen_ && screen_->session().isSignedIn(); }

int LibrarySidebarModel::place() const {
    return screen_ && screen_->libraryPlace() == LibraryPlace::crossPaper ? 1 : 0;
}

void LibrarySidebarModel::setPlace(int place) {
    if (screen_) screen_->setLibraryPlace(place == 1 ? LibraryPlace::crossPaper : LibraryPlace::library);
}

QString LibrarySidebarModel::title() const {
    return QString::fromStdString(text(place() == 1 ? "crosspaper.tab" : "library.title"));
}

std::vector<LibrarySidebarRow> LibrarySidebarModel::rows() const {
    std::vector<Row> rows;
    if (!screen_) return rows;
    if (isSignedIn()) signedInRows(rows);
    else signedOutRows(rows);
    return rows;
}

void LibrarySidebarModel::signedInRows(std::vector<Row>& rows) const {
    auto& m = *screen_->model();

    const auto smartViews = text("library.section.smart_views");
    for (const auto& view : LibraryCollectionFilter::fixedViews()) {
        Row row = textRow(view.id(), Kind::smartView, smartViews, view.localizedLabel());
        row.symbol = view.systemImage();
        row.tint = view.kind() == LibraryCollectionFilter::Kind::trash ? "secondary" : "blue";
        row.count = m.filterCount(view);
        row.isSelected = m.collectionFilter() == view;
        row.accessibilityLabel = row.title;
        rows.push_back(std::move(row));
    }
    rows.push_back(textRow("smartViews.footer", Kind::footerText, smartViews,
                           text("library.section.smart_views.footer")));

    const auto libraries = text("library.section.libraries");
    Row personal = textRow("personal", Kind::library, libraries, text("library.personal"));
    personal.symbol = "person.crop.rectangle.stack.fill";
    personal.tint = "blue";
    personal.isSelected = !m.scope().isGroup();
    personal.isEnabled = !m.isLoading();
    personal.accessibilityLabel = personal.title;
    rows.push_back(std::move(personal));
    for (const auto& group : m.groups()) {
        const auto scope = LibraryScope::group(group.id);
        Row row = textRow(scope.scopeKey(), Kind::library, libraries, group.name);
        row.symbol = "person.3.fill";
        row.tint = "blue";
        row.subtitle = group.subtitle();
        row.isSelected = m.scope() == scope;
        row.isEnabled = !m.isLoading();
        row.accessibilityLabel = L10nCatalog::formattedText("library.a11y.group", {group.name, *row.subtitle});
        rows.push_back(std::move(row));
    }

    const auto collections = text("library.section.collections");
    Row create = textRow("createCollection", Kind::createCollection, collections,
                         text("library.org.create_collection"));
    create.symbol = "folder.badge.plus";
    create.tint = "blue";
    create.isEnabled = !m.isLoading() && !m.isSyntheticFixture();
    create.accessibilityLabel = create.title;
    rows.push_back(std::move(create));
    collectionRows(rows, collections);

    const auto tagsSection = text("library.section.tags");
    const auto& tags = m.tagFrequencies();
    if (tags.empty()) {
        rows.push_back(textRow("tagsEmpty", Kind::tagsEmpty, tagsSection, text("library.tags.empty")));
        return;
    }
    if (!m.selectedTags().empty()) {
        Row clear = textRow("tagsClear", Kind::tagsClear, tagsSection, text("library.tags.clear"));
        clear.symbol = "xmark.circle";
        clear.tint = "blue";
        clear.accessibilityLabel = clear.title;
        rows.push_back(std::move(clear));
    }
    const auto shown = std::min<std::size_t>(tags.size(), Row::tagRowLimit);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto& [tag, count] = tags[i];
        Row row = textRow("tag:" + tag, Kind::tag, tagsSection, tag);
        row.tint = std::string(sidebarTagColorName(sidebarTagColor(tag)));
        row.count = count;
        row.isSelected = m.selectedTags().contains(tag);
        row.accessibilityLabel = tag;
        rows.push_back(std::move(row));
    }
}

// Each collection once, parents before children, indented by depth (the tree guards against loops).
void LibrarySidebarModel::collectionRows(std::vector<Row>& rows, const std::string& section) const {
    auto& m = *screen_->model();
    for (const auto& entry : m.collectionTree()) {
        const auto& collection = entry.collection;
        Row row = textRow("collection:" + collection.id, Kind::collection, section, collection.name);
        row.symbol = "folder.fill";
        row.tint = "blue";
        row.depth = entry.depth;
        row.count = m.documentCountInCollection(collection.id);
        row.isSelected = m.collectionFilter() == LibraryCollectionFilter::collection(collection.id);
        row.accessibilityLabel = collection.name;
        rows.push_back(std::move(row));
    }
}

void LibrarySidebarModel::signedOutRows(std::vector<Row>& rows) const {
    auto& s = *screen_;
    auto& m = *s.model();

    Row notice = textRow("notice", Kind::notice, "", text("library.signed_out.blurb"));
    if (const auto& n = s.sidebarSignInNotice()) {
        notice.title = text(signInNoticeKey(*n));
        notice.symbol = "exclamationmark.triangle.fill";
        notice.tint = "orange";
    }
    notice.accessibilityLabel = notice.title;
    rows.push_back(std::move(notice));

    // Trying again is offered after a failure, not where sign-in cannot run at all.
    const auto& failure = s.sidebarSignInNotice();
    Row signIn = textRow("signIn", Kind::signIn, "",
                         text(failure && *failure != SignInFailureNotice::unavailable ? "library.sign_in.retry"
                                                                                        : "library.sign_in"));
    signIn.isBusy = s.isSigningInFromSidebar();
    signIn.isEnabled = !signIn.isBusy;
    signIn.accessibilityLabel = signIn.title;
    rows.push_back(std::move(signIn));

    // Styled text, so that its link takes the sidebar's link colour in either appearance.
    rows.push_back(textRow("registerHint", Kind::registerHint, "",
                           styledTextWithLinks(text("auth.signin.register_hint"))));

    Row sample = textRow("sample", Kind::sample, "", text("library.sample.open"));
    sample.accessibilityLabel = sample.title;
    rows.push_back(std::move(sample));
    rows.push_back(textRow("sample.footer", Kind::footerText, "", text("library.sample.footer")));

    if (s.sampleCollectionsVisible()) {
        const auto collections = text("library.section.collections");
        Row all = textRow("sample:all", Kind::allDocuments, collections, text("library.filter.all"));
        all.symbol = "books.vertical";
        all.tint = "blue";
        all.count = static_cast<int>(m.documents().size());
        all.isSelected = m.collectionFilter() == LibraryCollectionFilter(LibraryCollectionFilter::Kind::all);
        all.accessibilityLabel = all.title;
        rows.push_back(std::move(all));
        collectionRows(rows, collections);
    }
    // After the sample collections: the local PDFs opened on this device.
    rows.push_back(textRow("localPDFs", Kind::localPDFs, "", ""));
}

QVariantList LibrarySidebarModel::rowList() const {
    QVariantList list;
    std::optional<std::string> previousSection;
    for (const auto& row : rows()) {
        // A header above the first row of each section that has one.
        const bool sectionStart = !row.section.empty() && row.section != previousSection;
        previousSection = row.section;
        list.append(QVariantMap{
            {"sectionStart", sectionStart},
            {"id", QString::fromStdString(row.id)},
            {"kind", QString::fromLatin1(Row::kindName(row.kind))},
            {"section", QString::fromStdString(row.section)},
            {"symbol", QString::fromStdString(row.symbol)},
            {"tint", QString::fromStdString(row.tint)},
            {"title", QString::fromStdString(row.title)},
            {"subtitle", QString::fromStdString(row.subtitle.value_or(""))},
            {"count", row.count.value_or(-1)},
            {"selected", row.isSelected},
            {"enabled", row.isEnabled},
            {"busy", row.isBusy},
            {"depth", row.depth},
            {"indent", row.indent()},
            {"a11y", QString::fromStdString(row.accessibilityLabel)},
            {"actionable", row.isActionable()},
        });
    }
    return list;
}

QVariantList LibrarySidebarModel::footerButtons() const {
    const bool signedIn = isSignedIn();
    std::string subtitle = text("zozudu.status.signed_out");
    if (signedIn && screen_) subtitle = screen_->session().statusMessage();
    auto button = [](const char* id, const char* symbol, std::string title, std::string subtitle, const char* a11y,
                     const char* identifier) {
        return QVariantMap{{"id", id},
                           {"symbol", symbol},
                           {"title", QString::fromStdString(title)},
                           {"subtitle", QString::fromStdString(subtitle)},
                           {"a11y", QString::fromStdString(text(a11y))},
                           {"identifier", identifier}};
    };
    return {button("account", "person.crop.circle.fill", text("account.title"), subtitle, "library.a11y.account", ""),
            button("settings", "gearshape.fill", text("reader.settings.title"), "", "library.a11y.settings",
                   "library.settings")};
}

LocalPDFShelf* LibrarySidebarModel::localPDFShelf() const { return screen_ ? &screen_->shelf() : nullptr; }

bool LibrarySidebarModel::canPullToRefresh() const {
    return screen_ && place() == 0 && isSignedIn() && !screen_->model()->isSyntheticFixture();
}

bool LibrarySidebarModel::activate(const QString& rowID) {
    if (!screen_) return false;
    const auto id = rowID.toStdString();
    const auto all = rows();
    const auto found = std::ranges::find(all, id, &Row::id);
    if (found == all.end() || !found->isActionable()) return false;
    auto& s = *screen_;
    auto& m = *s.model();
    switch (found->kind) {
        case Kind::smartView:
            for (const auto& view : LibraryCollectionFilter::fixedViews())
                if (view.id() == id) s.selectCollectionFilter(view);
            s.flows().showDocumentsIfCompact();
            break;
        case Kind::library: {
            const std::string groupPrefix = "group:";
            const auto scope = id.starts_with(groupPrefix) ? LibraryScope::group(id.substr(groupPrefix.size()))
                                                           : LibraryScope::personal();
            s.selectLibraryScope(scope, s.session().provider());
            s.flows().showDocumentsIfCompact();  // at once; the switch goes on meanwhile
            break;
        }
        case Kind::createCollection: s.startCreateCollection(); break;
        case Kind::collection:
            s.tapCollection(id.substr(std::string("collection:").size()));
            s.flows().showDocumentsIfCompact();
            break;
        case Kind::tagsClear: m.setSelectedTags({}); break;
        case Kind::tag: s.toggleTag(found->title, found->isSelected); break;
        case Kind::signIn: s.startSidebarSignIn(); break;
        case Kind::sample: s.openSamplePaper(); break;
        case Kind::allDocuments:
            s.showAllDocuments();
            s.flows().showDocumentsIfCompact();
            break;
        default: return false;
    }
    return true;
}

void LibrarySidebarModel::pressFooter(const QString& buttonID) {
    if (!screen_) return;
    if (buttonID == QLatin1String("account")) screen_->setShowAccount(true);
    else if (buttonID == QLatin1String("settings")) screen_->setShowAppSettings(true);
}

void LibrarySidebarModel::refresh() {
    if (!screen_ || isRefreshing_) return;
    isRefreshing_ = true;
    emit isRefreshingChanged();
    QPointer<LibrarySidebarModel> self(this);
    screen_->refreshFromSidebar()->whenFinished([self](std::exception_ptr) {
        if (!self) return;
        self->isRefreshing_ = false;
        emit self->isRefreshingChanged();
    });
}

}  // namespace quillar
