#pragma once

#include <functional>
#include <string>
#include <string_view>

// Turns a stored description into the text that a reader sees, as UTF-8, for the search inside
// descriptions: false when the value is not a document of the kind it reads, and the stored text
// then counts as it is. Given to the connection by the program, which knows the document format.
using DescriptionText = std::function<bool(std::string_view stored, std::string& text)>;
