#pragma once
// What the library's stranded-annotations banner says: when annotations wait for Zozudu that cannot be sent the
// normal way, how many and in how many papers. Stranded ones (their paper's PDF is gone) win over orphaned ones (no
// library item); the paper counts only fill the text. Follows the Zozudu session's counts.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>
#include <string>

namespace quillar {

class StrandedAnnotationBannerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(QString exportLabel READ exportLabel CONSTANT)

public:
    struct Counts {
        std::int64_t strandedAnnotations = 0;
        std::int64_t strandedDocuments = 0;
        std::int64_t orphanedAnnotations = 0;
        std::int64_t orphanedDocuments = 0;
    };
    struct Message {
        std::string title;
        std::string detail;
        bool operator==(const Message&) const = default;
    };

    // "library.stranded.title" with (stranded annotations, stranded papers) and its detail when any annotation is
    // stranded; else "library.orphaned.title" with the orphaned counts and its detail when any is orphaned; else
    // nothing.
    static std::optional<Message> message(const Counts& counts);

    explicit StrandedAnnotationBannerModel(QObject* parent = nullptr);

    bool shown() const { return message_.has_value(); }
    QString title() const;
    QString detail() const;
    QString exportLabel() const;

signals:
    void changed();

private:
    void update();

    std::optional<Message> message_;
};

}  // namespace quillar
