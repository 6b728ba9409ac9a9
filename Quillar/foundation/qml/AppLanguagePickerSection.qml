// The settings section that chooses the interface language: a header and one picker row over the language store.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ColumnLayout {
    id: section

    // The observed AppLanguageStore.
    required property QtObject language
    // Raised just before the interface turns to another language, for the screen that embeds the section.
    signal effectiveLanguageChange()

    objectName: "AppLanguagePickerSection"
    spacing: 6

    Label {
        objectName: "AppLanguagePickerSection.header"
        text: section.language.localizedText("settings.language.section")
        font.capitalization: Font.AllUppercase
        opacity: 0.7
        Layout.fillWidth: true
    }

    RowLayout {
        Layout.fillWidth: true

        Label {
            text: section.language.localizedText("settings.language")
            Layout.fillWidth: true
        }

        ComboBox {
            id: picker
            objectName: "AppLanguagePickerSection.picker"
            model: section.language.languages
            textRole: "displayName"
            valueRole: "code"
            currentIndex: indexOfValue(section.language.preference)
            Accessible.name: section.language.localizedText("settings.language")
            onActivated: section.language.selectLanguageCode(currentValue, function() { section.effectiveLanguageChange() })
        }
    }
}
