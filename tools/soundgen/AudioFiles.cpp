/*
 * Encodes float sample buffers into WAV or Ogg Vorbis files. Each writer creates the parent
 * folders, writes everything to the path plus ".tmp", and passes the result to commit. commit
 * renames the temporary file over the target only when every write succeeded; otherwise it deletes
 * the temporary file and throws. WAV bytes are built by hand with the little-endian put16 and
 * put32 helpers. Ogg output feeds libvorbis in fixed-size chunks and writes out each page the
 * stream produces.
 */
#include "AudioFiles.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

namespace audiofiles {
namespace {

// The search starts at index 1 so a leading slash is not taken as a folder: "a/b/c.wav" creates
// "a" and then "a/b". mkdir errors, including folders that already exist, are ignored, so a real
// failure only shows when the file cannot be opened.
void makeParents(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
}

// The target is touched only by the rename, so a failed write leaves any earlier file at path as
// it was.
void commit(const std::string& temp, const std::string& path, bool ok) {
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        throw std::runtime_error("cannot write " + path);
    }
}

int16_t toPcm(float sample) {
    // Values outside the range are clamped first, and the cast truncates toward zero: 0.5 gives
    // 16383, 1.5 gives 32767 and -1 gives -32767.
    return static_cast<int16_t>(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
}

void put16(std::ofstream& out, uint16_t v) {
    // The low byte comes first: 0x1234 is written as 0x34 then 0x12.
    const char bytes[2] = {char(v & 0xff), char(v >> 8)};
    out.write(bytes, 2);
}

void put32(std::ofstream& out, uint32_t v) {
    put16(out, uint16_t(v & 0xffff));
    put16(out, uint16_t(v >> 16));
}

}  // namespace

void writeWav(const std::string& path, const std::vector<float>& samples, int channels, int rate) {
    makeParents(path);
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp.c_str(), std::ios::binary);
        const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
        out.write("RIFF", 4);
        // The RIFF size counts everything after this field, which is the 36 header bytes below
        // plus the data. One second of 44.1 kHz mono is 88200 data bytes, which gives 88236 here.
        put32(out, 36 + dataBytes);
        out.write("WAVEfmt ", 8);
        put32(out, 16);
        put16(out, 1);  // PCM
        put16(out, uint16_t(channels));
        put32(out, uint32_t(rate));
        put32(out, uint32_t(rate * channels * 2));
        put16(out, uint16_t(channels * 2));
        put16(out, 16);
        out.write("data", 4);
        put32(out, dataBytes);
        for (float s : samples)
            put16(out, uint16_t(toPcm(s)));
        // Closing before commit flushes the buffer, so a failed last write shows up in the stream
        // state that commit checks.
        out.close();
        commit(temp, path, static_cast<bool>(out));
    }
}

void writeOgg(const std::string& path, const std::vector<float>& samples, int channels, int rate,
              float quality) {
    makeParents(path);
    const std::string temp = path + ".tmp";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path);

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        std::fclose(file);
        commit(temp, path, false);
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "Korvanth soundgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x4b6f7276);

    bool ok = true;
    auto writePage = [&](const ogg_page& page) {
        ok = ok && std::fwrite(page.header, 1, page.header_len, file) == size_t(page.header_len);
        ok = ok && std::fwrite(page.body, 1, page.body_len, file) == size_t(page.body_len);
    };

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing pushes the three header packets onto pages of their own before any audio packet
    // goes in.
    while (ogg_stream_flush(&stream, &page))
        writePage(page);

    // Samples left over that do not fill a whole frame are ignored.
    const std::size_t frames = samples.size() / channels;
    const std::size_t chunk = 4096;
    bool endOfStream = false;
    // Each pass splits up to 4096 interleaved frames into the per-channel buffers of libvorbis.
    // Once every frame is in, wrote(0) marks the end, and the loop runs until it writes the page
    // that carries the end-of-stream flag. For example, 10000 frames go in as 4096, 4096 and 1808.
    for (std::size_t done = 0; !endOfStream;) {
        const std::size_t n = std::min(chunk, frames - done);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (std::size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[(done + i) * channels + c];
            vorbis_analysis_wrote(&dsp, int(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    writePage(page);
                    if (ogg_page_eos(&page))
                        endOfStream = true;
                }
            }
        }
    }

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // fclose runs even after a failed page write, so the handle is always released, and its result
    // is added to ok.
    ok = (std::fclose(file) == 0) && ok;
    commit(temp, path, ok);
}

}  // namespace audiofiles
