// The settings section that chooses the interface language: a header and one picker row over the language store.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Foundation

ColumnLayout {
    id: section

    // The observed AppLanguageStore.
    required property AppLanguageStore language
    // Raised just before the interface turns to another language, for the screen that embeds the section.
    signal effectiveLanguageChange()

    objectName: "AppLanguagePickerSection"
    spacing: 6

    Label {
        objectName: "AppLanguagePickerSection.header"
        text: QuillarText.localized("settings.language.section")
        font.capitalization: Font.AllUppercase
        opacity: 0.7
        Layout.fillWidth: true
    }

    RowLayout {
        Layout.fillWidth: true

        Label {
            text: QuillarText.localized("settings.language")
            Layout.fillWidth: true
        }

        ComboBox {
            id: picker
            objectName: "AppLanguagePickerSection.picker"
            model: section.language?.languages ?? []
            textRole: "displayName"
            valueRole: "code"
            // Measuring every row's name would lay out all twenty scripts up front; a fixed width suffices.
            Layout.preferredWidth: 220
            currentIndex: section.language?.preferenceIndex ?? -1
            Accessible.name: QuillarText.localized("settings.language")
            onActivated: section.language.selectLanguageCode(currentValue, function() { section.effectiveLanguageChange() })
        }
    }
}
