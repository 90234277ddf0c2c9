#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// What a start of the program asks of the window: the one it opens, or the one already running.
struct StartRequest {
    enum class Action : quint8 {
        // The window comes to the front as it is.
        Show,
        // The word goes into the word box and is searched.
        Search,
        // The word box is emptied.
        Clear,
    };
    Action action = Action::Show;
    // The dictionary to choose first; empty keeps the chosen one.
    QString caption;
    // The word of a search.
    QString word;

    friend bool operator==(const StartRequest&, const StartRequest&) = default;
};

// A request as it goes over the local socket: a frame of a 32-bit length (big-endian) and that
// many bytes of payload, which are a version byte, the action byte, then the caption and the
// word, each as a 16-bit length (big-endian) and that many bytes of UTF-8. The running program
// answers a request it has carried out with the one byte Done.
namespace InstanceMessage {

constexpr quint8 Version = 1;
constexpr char Done = 1;
constexpr int HeaderSize = 4;
// Room for the longest caption and a word of the word box's limit, with plenty to spare.
constexpr int MaxPayloadSize = 4096;

// The frame of a request; its caption and word are expected to be within bounds.
QByteArray encode(const StartRequest& request);

// The size of the frame that begins the received bytes: 0 while its header is incomplete, -1
// when the header is bigger than any request can be.
qsizetype frameSize(QByteArrayView received);

// The request of a whole frame, or nothing when it is malformed: another version, an unknown
// action, lengths that do not add up, text that is not UTF-8, a caption that names no dictionary,
// a word that the word box would not hold as it is.
std::optional<StartRequest> decode(QByteArrayView frame);

} // namespace InstanceMessage
