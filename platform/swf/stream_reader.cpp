// Incremental reading: the signature, the zlib stream as it arrives, then tag by tag.
#include "platform/swf/stream_reader.h"

#include <algorithm>

#include "platform/swf/reader.h"

namespace swf {

namespace {
// Memory reserved up front for the uncompressed file, at most: FileLength may overstate it.
constexpr std::uint32_t kMaxReserve = 32u << 20;
}  // namespace

StreamReader::StreamReader() = default;
StreamReader::~StreamReader() = default;

std::vector<Tag> StreamReader::take_tags() {
    std::vector<Tag> out;
    out.swap(ready_);
    return out;
}

void StreamReader::fail(Error error) {
    state_ = State::Failed;
    error_ = std::move(error);
    inflater_.reset();
}

void StreamReader::append(std::span<const std::uint8_t> bytes) {
    if (state_ == State::Failed || state_ == State::Complete) return;
    if (state_ == State::Signature) {
        const std::size_t take = std::min(kSignatureSize - data_.size(), bytes.size());
        data_.insert(data_.end(), bytes.begin(), bytes.begin() + take);
        bytes = bytes.subspan(take);
        if (data_.size() < kSignatureSize) return;
        Result<Signature> signature = read_signature(data_);
        if (!signature.ok()) {
            fail(signature.error());
            return;
        }
        header_.compression = signature->compression;
        header_.version = signature->version;
        header_.file_length = signature->file_length;
        data_.reserve(std::min(header_.file_length, kMaxReserve));
        data_[0] = 'F';  // the uncompressed form, as read_header wants it
        if (header_.compression == Compression::Zlib) inflater_ = std::make_unique<Inflater>();
        state_ = State::Header;
    }
    if (!inflater_) {
        data_.insert(data_.end(), bytes.begin(), bytes.end());
        read_header_and_tags();
        return;
    }
    if (inflater_->ended()) return;  // whatever follows the stream is not part of the movie
    Result<Inflater::Progress> progress = inflater_->inflate(bytes, data_, kMaxFileLength);
    // What inflated before a fault still counts: a movie whose End tag came first is whole,
    // however its bytes were divided.
    read_header_and_tags();
    if (state_ == State::Complete || state_ == State::Failed) return;
    if (!progress.ok()) {
        fail(progress.error());
    } else if (*progress == Inflater::Progress::OverLimit) {
        fail(Error{"the file inflates beyond " + std::to_string(kMaxFileLength) + " bytes",
                   data_.size(),
                   {}});
    }
}

void StreamReader::read_header_and_tags() {
    if (state_ == State::Header) {
        if (data_.size() <= kSignatureSize) return;
        if (data_.size() < header_size(data_[kSignatureSize])) return;
        std::size_t tags_offset = 0;
        Result<Header> header = read_header(data_, tags_offset);
        if (!header.ok()) {
            fail(Error{"bad header: " + header.error().message, header.error().offset, {}});
            return;
        }
        const Compression compression = header_.compression;  // the body read is inflated
        header_ = header.value();
        header_.compression = compression;
        parse_offset_ = tags_offset;
        state_ = State::Tags;
    }
    while (state_ == State::Tags) {
        auto read = read_tag(data_, parse_offset_, header_.version);
        if (!read.ok()) {
            fail(read.error());
            return;
        }
        if (!read.value().has_value()) return;  // the tag is not all there yet
        TagRead& tag = *read.value();
        parse_offset_ += tag.size;
        if (tag.code == 0) {
            state_ = State::Complete;
            inflater_.reset();
            return;
        }
        ready_.push_back(std::move(tag.tag));
    }
}

void StreamReader::finish() {
    if (state_ == State::Failed || state_ == State::Complete) return;
    if (state_ != State::Tags) {
        fail(Error{
            "the file ends before its header does (" + std::to_string(data_.size()) + " bytes)",
            data_.size(),
            {}});
        return;
    }
    const bool whole = parse_offset_ == data_.size() && (!inflater_ || inflater_->ended());
    truncated_ = !whole;
    state_ = State::Complete;
    inflater_.reset();
}

}  // namespace swf
