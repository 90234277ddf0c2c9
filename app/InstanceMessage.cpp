/*
 * Builds and checks the framed messages that a later start sends to the running program. encode
 * writes the payload first and then puts its length in front. The receiver calls frameSize on the
 * first bytes to learn how many to wait for, then hands the whole frame to decode, whose
 * PayloadReader reads the fields in the order encode wrote them.
 */
#include "app/InstanceMessage.h"

#include "app/LookupText.h"
#include "data/Catalogue.h"

#include <QStringDecoder>
#include <QtEndian>

namespace InstanceMessage {
namespace {

// decode refuses any action byte above this.
constexpr quint8 LastAction = static_cast<quint8>(StartRequest::Action::Clear);

void appendText(QByteArray& payload, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const quint16 size = qToBigEndian(static_cast<quint16>(bytes.size()));
    payload.append(reinterpret_cast<const char*>(&size), sizeof size);
    payload.append(bytes);
}

// Reads bytes from the front of a payload, remembering whether any read went past its end or
// found text that is not UTF-8.
class PayloadReader {
public:
    explicit PayloadReader(QByteArrayView payload)
        : m_rest(payload)
    {
    }

    quint8 byte()
    {
        if (m_rest.isEmpty()) {
            m_failed = true;
            return 0;
        }
        const quint8 value = static_cast<quint8>(m_rest.front());
        m_rest = m_rest.sliced(1);
        return value;
    }

    QString text()
    {
        const quint8 high = byte();
        // The high byte is read in a statement of its own because the operands of | may be
        // evaluated in either order.
        const quint16 size = static_cast<quint16>(high << 8 | byte());
        // A length longer than the bytes left fails the read without slicing past the view.
        if (m_failed || size > m_rest.size()) {
            m_failed = true;
            return {};
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString value = utf8(m_rest.first(size));
        m_failed = m_failed || utf8.hasError();
        m_rest = m_rest.sliced(size);
        return value;
    }

    // Whether everything was read, and nothing more was there.
    bool complete() const { return !m_failed && m_rest.isEmpty(); }

private:
    QByteArrayView m_rest;
    bool m_failed = false;
};

} // namespace

QByteArray encode(const StartRequest& request)
{
    QByteArray payload;
    payload.append(static_cast<char>(Version));
    payload.append(static_cast<char>(request.action));
    appendText(payload, request.caption);
    appendText(payload, request.word);
    // An empty caption and the word "ev" give a payload of 1+1+2+0+2+2 = 8 bytes, so the frame is
    // 12 bytes long and begins 00 00 00 08.
    const quint32 size = qToBigEndian(static_cast<quint32>(payload.size()));
    return QByteArray(reinterpret_cast<const char*>(&size), sizeof size) + payload;
}

qsizetype frameSize(QByteArrayView received)
{
    if (received.size() < HeaderSize)
        return 0;
    const quint32 size = qFromBigEndian<quint32>(received.data());
    return size > MaxPayloadSize ? -1 : HeaderSize + qsizetype(size);
}

std::optional<StartRequest> decode(QByteArrayView frame)
{
    // frameSize gives 0 for an empty view, which would equal its size, hence the separate check; a
    // frame with more or fewer bytes than its header announces is refused.
    if (frameSize(frame) != frame.size() || frame.size() == 0)
        return std::nullopt;
    PayloadReader reader(frame.sliced(HeaderSize));
    if (reader.byte() != Version)
        return std::nullopt;
    const quint8 action = reader.byte();
    StartRequest request;
    request.action = static_cast<StartRequest::Action>(action);
    request.caption = reader.text();
    request.word = reader.text();
    // The action is range-checked only after the reader succeeds; the request built with the cast
    // is discarded unless both checks pass.
    if (!reader.complete() || action > LastAction)
        return std::nullopt;
    if (!request.caption.isEmpty() && !Catalogue::nodeFor(request.caption))
        return std::nullopt;
    // The word must already be in the form lookupText gives, so the running program receives
    // nothing that the word box would change.
    if (lookupText(request.word) != request.word)
        return std::nullopt;
    return request;
}

} // namespace InstanceMessage
