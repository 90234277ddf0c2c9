#pragma once

#include <functional>
#include <string>
#include <string_view>

// Turns a stored description into the text that a reader sees, appended to text, for the search
// inside descriptions: false when the value is not a document of the kind it reads, and the stored
// text then counts as it is. Given to the connection by the program, which knows the document
// format. The search calls it from several threads at once.
using DescriptionText = std::function<bool(std::string_view stored, std::u16string& text)>;
