// The text the settings bag is stored as: comma text in two layers. Each property becomes the
// pair list "PropertyName=<name>", "Value=<value>" as comma text wrapped in "<" and ">", and
// the list of those elements is comma text once more. Earlier runs wrote this text, so its
// form is fixed; the reader takes any text and reads as far as it can.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/SettingsBag.h"

namespace engine {

std::string EncodeCommaText(const std::vector<std::string>& strings);
std::vector<std::string> DecodeCommaText(std::string_view text);

std::string EncodeElement(const DynProperty& property);
DynProperty DecodeElement(std::string_view element);

std::string EncodeSettings(const SettingsBag& bag);
// Replaces the bag's contents with the properties read from text; empty text empties the bag.
void DecodeSettings(std::string_view text, SettingsBag& bag);

} // namespace engine
