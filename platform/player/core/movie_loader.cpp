// Incremental SWF reading: signature, zlib streaming for CWS, tag-by-tag parsing.
#include "platform/player/core/movie_loader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "platform/swf/reader.h"

namespace player {

namespace {
// Files larger than this are refused rather than inflated into memory.
constexpr std::uint32_t kMaxFileLength = 256u << 20;
// Memory reserved up front for the uncompressed file, at most.
constexpr std::uint32_t kMaxReserve = 32u << 20;
constexpr std::size_t kInflateChunk = 64 * 1024;
}  // namespace

struct MovieLoader::Inflater {
    z_stream stream{};
    bool ready = false;
    Inflater() { ready = inflateInit(&stream) == Z_OK; }
    ~Inflater() {
        if (ready) inflateEnd(&stream);
    }
};

MovieLoader::MovieLoader() = default;
MovieLoader::~MovieLoader() = default;

std::uint32_t MovieLoader::bytes_loaded() const {
    if (adopted_length_ > 0) return adopted_length_;
    return static_cast<std::uint32_t>(data_.empty() ? signature_.size() : data_.size());
}

std::uint32_t MovieLoader::bytes_total() const {
    if (state_ == State::Complete && !truncated_) return bytes_loaded();
    if (header_read_ || !data_.empty()) return std::max(header_.file_length, bytes_loaded());
    return 0;
}

std::vector<swf::Tag> MovieLoader::take_tags() {
    std::vector<swf::Tag> out;
    out.swap(ready_);
    return out;
}

void MovieLoader::fail(std::string message, std::size_t offset) {
    state_ = State::Failed;
    error_ = swf::Error{std::move(message), offset, {}};
    inflater_.reset();
}

void MovieLoader::append(std::span<const std::uint8_t> bytes) {
    if (state_ == State::Failed || state_ == State::Complete) return;
    if (data_.empty()) {
        std::size_t take = std::min<std::size_t>(8 - signature_.size(), bytes.size());
        signature_.insert(signature_.end(), bytes.begin(), bytes.begin() + take);
        bytes = bytes.subspan(take);
        if (signature_.size() < 8) return;
        const auto* s = signature_.data();
        if (s[1] != 'W' || s[2] != 'S' || (s[0] != 'F' && s[0] != 'C' && s[0] != 'Z')) {
            fail("not a SWF file (the signature is neither FWS nor CWS)", 0);
            return;
        }
        if (s[0] == 'Z') {
            fail("LZMA-compressed SWF files are not supported", 0);
            return;
        }
        compressed_ = s[0] == 'C';
        header_.compression = compressed_ ? swf::Compression::Zlib : swf::Compression::None;
        header_.version = s[3];
        header_.file_length = std::uint32_t(s[4]) | std::uint32_t(s[5]) << 8 |
                              std::uint32_t(s[6]) << 16 | std::uint32_t(s[7]) << 24;
        if (header_.file_length < 8 + 1 + 4 || header_.file_length > kMaxFileLength) {
            fail("implausible file length " + std::to_string(header_.file_length), 4);
            return;
        }
        data_.reserve(std::min(header_.file_length, kMaxReserve));
        data_.assign(signature_.begin(), signature_.end());
        data_[0] = 'F';
        if (compressed_) {
            inflater_ = std::make_unique<Inflater>();
            if (!inflater_->ready) {
                fail("cannot start the zlib decoder", 8);
                return;
            }
        }
    }
    if (compressed_) {
        inflate_more(bytes);
    } else {
        data_.insert(data_.end(), bytes.begin(), bytes.end());
    }
    if (state_ != State::Failed) parse();
}

void MovieLoader::inflate_more(std::span<const std::uint8_t> input) {
    if (stream_ended_ || input.empty()) return;
    z_stream& z = inflater_->stream;
    z.next_in = const_cast<Bytef*>(input.data());
    z.avail_in = static_cast<uInt>(input.size());
    bool output_full = false;  // zlib may hold more output even when all input is consumed
    while ((z.avail_in > 0 || output_full) && !stream_ended_) {
        std::size_t before = data_.size();
        data_.resize(before + kInflateChunk);
        z.next_out = data_.data() + before;
        z.avail_out = static_cast<uInt>(kInflateChunk);
        int rc = inflate(&z, Z_NO_FLUSH);
        output_full = z.avail_out == 0;
        data_.resize(before + (kInflateChunk - z.avail_out));
        if (rc == Z_STREAM_END) {
            stream_ended_ = true;
        } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
            fail(std::string("the compressed body is corrupt (") + (z.msg ? z.msg : "zlib error") +
                     ")",
                 data_.size());
            return;
        } else if (rc == Z_BUF_ERROR) {
            break;  // no progress possible until more input arrives
        }
        if (data_.size() > kMaxFileLength) {
            fail("the file inflates beyond " + std::to_string(kMaxFileLength) + " bytes",
                 data_.size());
            return;
        }
    }
}

void MovieLoader::parse() {
    if (!header_read_) {
        if (data_.size() < 9) return;
        std::size_t rect_bits = 5 + 4 * (data_[8] >> 3);
        std::size_t needed = 8 + (rect_bits + 7) / 8 + 4;
        if (data_.size() < needed) return;
        std::size_t tags_offset = 0;
        swf::Result<swf::Header> header = swf::read_header(data_, tags_offset);
        if (!header.ok()) {
            fail("bad header: " + header.error().message, header.error().offset);
            return;
        }
        swf::Compression compression = header_.compression;
        std::uint32_t file_length = header_.file_length;
        header_ = header.value();
        header_.compression = compression;
        header_.file_length = file_length;
        header_read_ = true;
        parse_offset_ = tags_offset;
        state_ = State::Loading;
    }
    while (state_ == State::Loading) {
        auto read = swf::read_tag(data_, parse_offset_, header_.version);
        if (!read.ok()) {
            swf::Error e = read.error();
            state_ = State::Failed;
            error_ = std::move(e);
            return;
        }
        if (!read.value().has_value()) return;  // the tag is not all there yet
        swf::TagRead& tag = *read.value();
        parse_offset_ += tag.size;
        if (tag.code == 0) {
            state_ = State::Complete;
            inflater_.reset();
            return;
        }
        ready_.push_back(std::move(tag.tag));
    }
}

void MovieLoader::adopt(swf::Movie movie) {
    header_ = movie.header;
    header_read_ = true;
    adopted_length_ = std::max<std::uint32_t>(movie.header.file_length, 8);
    ready_ = std::move(movie.tags);
    state_ = State::Complete;
}

void MovieLoader::finish() {
    if (state_ == State::Failed || state_ == State::Complete) return;
    if (!header_read_) {
        fail("the file ends before its header does (" + std::to_string(bytes_loaded()) + " bytes)",
             bytes_loaded());
        return;
    }
    bool whole = parse_offset_ == data_.size() && (!compressed_ || stream_ended_);
    truncated_ = !whole;
    state_ = State::Complete;
    inflater_.reset();
}

}  // namespace player
