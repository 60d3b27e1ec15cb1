// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/speechdecoder.h"

#include <pocketsphinx.h>

namespace orvanta::host {

SpeechDecoder::SpeechDecoder(const SpeechModel &model)
    : m_model(model)
{
    const QByteArray hmm = model.acousticModel.toLocal8Bit();
    const QByteArray lm = model.languageModel.toLocal8Bit();
    const QByteArray dict = model.dictionary.toLocal8Bit();
    // The library's own chatter goes nowhere; failures come back as return values.
    cmd_ln_t *config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-lm", lm.constData(), "-dict",
        dict.constData(), "-logfn", "/dev/null", nullptr);
    if (!config)
        throw DecoderError("Speech model configuration rejected");
    m_ps = ps_init(config);
    cmd_ln_free_r(config);
    if (!m_ps)
        throw DecoderError("Speech model could not be loaded from " + model.acousticModel.toStdString());
}

SpeechDecoder::~SpeechDecoder()
{
    if (m_open)
        ps_end_utt(m_ps);
    ps_free(m_ps);
}

void SpeechDecoder::startUtterance()
{
    if (m_open)
        ps_end_utt(m_ps);
    if (ps_start_utt(m_ps) < 0)
        throw DecoderError("Speech decoder could not start an utterance");
    m_open = true;
}

void SpeechDecoder::process(std::span<const std::int16_t> samples)
{
    if (ps_process_raw(m_ps, samples.data(), samples.size(), FALSE, FALSE) < 0)
        throw DecoderError("Speech decoder rejected audio");
}

bool SpeechDecoder::inSpeech() const
{
    return ps_get_in_speech(m_ps) != 0;
}

QString SpeechDecoder::hypothesis() const
{
    const char *hyp = ps_get_hyp(m_ps, nullptr);
    return hyp ? QString::fromUtf8(hyp).simplified() : QString();
}

QString SpeechDecoder::endUtterance()
{
    if (!m_open)
        return {};
    m_open = false;
    if (ps_end_utt(m_ps) < 0)
        throw DecoderError("Speech decoder could not finish an utterance");
    return hypothesis();
}

} // namespace orvanta::host
