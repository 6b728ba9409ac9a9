#pragma once
// Raw-value enumerations whose cases are shown with a catalogue text: the key is a fixed prefix followed by the
// case's raw value ("color." + "red"). An enumeration opts in by specialising EnumLabelPrefix.
#include <string>

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/records/RawValueEnum.h"

namespace quillar {

template <typename E>
struct EnumLabelPrefix;

template <typename E>
concept LabelledEnum = RawValueEnum<E> && requires { EnumLabelPrefix<E>::prefix; };

template <LabelledEnum E>
std::string labelKey(E value) {
    return std::string(EnumLabelPrefix<E>::prefix) + std::string(rawValue(value));
}

template <LabelledEnum E>
std::string localizedLabel(E value) {
    return L10nCatalog::localizedText(labelKey(value));
}

}  // namespace quillar
