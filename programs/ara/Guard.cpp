/*
 * Runs the body inside catch-all handlers and turns any exception that escapes into one stderr
 * line and the status Failed. writeLine builds that line in a stack array and writes it with
 * write(2), so no heap is touched after memory has run out.
 */
#include "programs/ara/Guard.h"

#include "programs/ara/AraCommand.h"

#include <array>
#include <exception>
#include <initializer_list>
#include <new>
#include <string_view>

#include <unistd.h>

namespace Ara {
namespace {

// The parts as one line of at most a buffer's length; control characters become spaces, as in
// every other message of the command.
void writeLine(int descriptor, std::initializer_list<std::string_view> parts)
{
    std::array<char, 512> line;
    std::size_t length = 0;
    for (const std::string_view part : parts) {
        for (const char c : part) {
            // One byte stays free for the newline, so the parts together are cut at 511
            // characters.
            if (length == line.size() - 1)
                break;
            line[length++] = (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? ' ' : c;
        }
    }
    line[length++] = '\n';
    for (std::size_t written = 0; written < length;) {
        const ssize_t n = ::write(descriptor, line.data() + written, length - written);
        // On a failed or zero-length write the rest of the line is given up.
        if (n <= 0)
            return;
        written += std::size_t(n);
    }
}

} // namespace

int guarded(const std::function<int()>& body, int errorDescriptor)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        writeLine(errorDescriptor, {"kavrel-ara: bellek yetmedi"});
    } catch (const std::exception& error) {
        writeLine(errorDescriptor, {"kavrel-ara: beklenmeyen hata: ", error.what()});
    } catch (...) {
        writeLine(errorDescriptor, {"kavrel-ara: beklenmeyen hata"});
    }
    return Failed;
}

} // namespace Ara
