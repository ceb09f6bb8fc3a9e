#include "encodingsink.h"

#include "decodingmessages.h"

EncodingSink::EncodingSink(ByteSink &out, Encoding encoding, std::string name)
    : m_out(out)
    , m_encoding(encoding)
    , m_encoder(encoding)
    , m_name(std::move(name))
{
}

void EncodingSink::write(std::string_view text)
{
    m_bytes.clear();
    if (!m_encoder.encode(text, m_bytes))
        throw TextFailure(m_name, m_encoding, *m_encoder.problem());
    m_out.write(m_bytes);
}

void EncodingSink::finish()
{
    m_bytes.clear();
    if (!m_encoder.finish(m_bytes))
        throw TextFailure(m_name, m_encoding, *m_encoder.problem());
    m_out.write(m_bytes);
}
