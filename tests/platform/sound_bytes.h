// Real sound files made in memory for the audio tests: Ogg Vorbis from the reference encoder and
// WAV files put together chunk by chunk.
#pragma once

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace sound_bytes {

// `frames` samples per channel of a quiet tone, encoded as one Ogg Vorbis stream.
inline std::vector<std::uint8_t> vorbis(int rate, int channels, long frames, int serial = 1) {
  std::vector<std::uint8_t> out;
  // A page points into memory owned by the Ogg stream and reused by later calls, so its bytes are
  // copied out at once.
  auto writePage = [&out](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  // The setup order matters: the encoder state is built from the info, and the block from the
  // encoder state.
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.1f) != 0) {
    throw std::runtime_error("vorbis encoder refused the format");
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);

  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  // A Vorbis stream must open with these three packets in this order. They are flushed out below
  // so that the audio starts on a fresh page.
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) writePage(page);

  // Takes every block the encoder has ready through analysis and bitrate handling into packets.
  // Pages are written only once they are full; what remains waits for the next round or the final
  // flush.
  auto drain = [&]() {
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) writePage(page);
      }
    }
  };
  long done = 0;
  while (done < frames) {
    // At most 1024 frames a round: 30000 frames take 29 full rounds and a last one of 304.
    const int n = static_cast<int>(std::min<long>(1024, frames - done));
    float** buffer = vorbis_analysis_buffer(&vd, n);
    for (int i = 0; i < n; ++i) {
      // The phase counts from the start of the stream, not of the round, so the tone runs on
      // without a jump.
      const float s = 0.2f * std::sin(static_cast<float>(done + i) * 0.05f);
      for (int c = 0; c < channels; ++c) buffer[c][i] = s;
    }
    vorbis_analysis_wrote(&vd, n);
    done += n;
    drain();
  }
  // Without this the last samples would stay in the encoder and the last page would lack its end
  // mark.
  vorbis_analysis_wrote(&vd, 0);  // the end of the stream
  drain();
  while (ogg_stream_flush(&os, &page) != 0) writePage(page);

  // Cleared in reverse order of setup, with the info last because the encoder state still refers
  // to it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// Low byte first, as RIFF stores numbers: 0xFFFE becomes FE FF.
inline void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(v & 255);
  b.push_back((v >> 8) & 255);
}
inline void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// One RIFF chunk, padded to an even size as the format requires.
inline std::vector<std::uint8_t> chunk(const char* id, const std::vector<std::uint8_t>& body,
                                       std::uint32_t declaredSize) {
  // Exactly four characters are read from the id, so short names need their space, as in "fmt ".
  // The declared size is written as given and may differ from the body, which lets a test build a
  // file cut short.
  std::vector<std::uint8_t> b(id, id + 4);
  put32(b, declaredSize);
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2 != 0) b.push_back(0);
  return b;
}
inline std::vector<std::uint8_t> chunk(const char* id, const std::vector<std::uint8_t>& body) {
  return chunk(id, body, static_cast<std::uint32_t>(body.size()));
}

// Gives the 16 basic bytes of a format chunk. The fourth field is bytes per second: 44100 Hz at 4
// bytes a frame gives 176400.
inline std::vector<std::uint8_t> fmtBody(int format, int channels, int rate, int blockAlign,
                                         int bits) {
  std::vector<std::uint8_t> b;
  put16(b, format);
  put16(b, channels);
  put32(b, rate);
  put32(b, rate * blockAlign);
  put16(b, blockAlign);
  put16(b, bits);
  return b;
}

inline std::vector<std::uint8_t> riff(const std::vector<std::vector<std::uint8_t>>& chunks) {
  std::vector<std::uint8_t> body{'W', 'A', 'V', 'E'};
  for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
  std::vector<std::uint8_t> b{'R', 'I', 'F', 'F'};
  // The size counts "WAVE" and the chunks but not the eight bytes before them; a WAV with no
  // samples gives 4 + 24 + 8 = 36.
  put32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// A plain PCM WAV of silence.
inline std::vector<std::uint8_t> wav(int rate, int channels, int bits, long frames) {
  const int blockAlign = channels * bits / 8;
  // Samples of 8 bits are unsigned in WAV, so silence is the middle value 128; wider ones are
  // signed and rest at 0.
  std::vector<std::uint8_t> data(static_cast<std::size_t>(frames) * blockAlign,
                                 bits == 8 ? 128 : 0);
  return riff({chunk("fmt ", fmtBody(1, channels, rate, blockAlign, bits)), chunk("data", data)});
}

}  // namespace sound_bytes
