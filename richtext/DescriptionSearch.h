#pragma once

#include <string>
#include <string_view>

// The text of a stored description that the search inside descriptions matches: for an RTF
// document, the text that the description pane shows, appended to text; false for any other
// value, which the search then matches as it is stored.
bool descriptionSearchText(std::string_view stored, std::u16string& text);
