// Playing a piece drives the piano movie as a player would: each step's key is down on its beat,
// and the notes sound in the piece's order.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <map>
#include <string>
#include <vector>

#include "host/embedded_data.h"
#include "host/recording/performance.h"
#include "host/score/score_cues.h"
#include "host/score/score_reader.h"
#include "tests/host/support/note_listener.h"
#include "tests/host/support/piano_pictures.h"

namespace {

// Reads the score text from the source tree and parses it into pieces. A file that cannot be
// opened gives an empty list, so the later piece_titled lookups return null and the ASSERT_NE
// checks stop the test. The QString's UTF-16 buffer is taken as char16_t units, and size() counts
// those same units.
std::vector<score::Piece> real_pieces() {
    QFile file(KEYPIANO_SOURCE_DIR "/assets/score/scores.txt");
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(file.readAll());
    return score::read_pieces(
        std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
}

// Returns the first piece whose title begins with the given text, so a title followed by a remark
// still matches a shorter prefix. The pointer is into the vector passed in and is valid only while
// that vector lives. Returns null when no title matches.
const score::Piece* piece_titled(const std::vector<score::Piece>& pieces, const QString& title) {
    for (const score::Piece& piece : pieces) {
        if (QString::fromStdU16String(piece.title).startsWith(title)) return &piece;
    }
    return nullptr;
}

// Only KeyDown and KeyUp inputs reach the player; any other kind is dropped.
void apply(player::Player& player, const ui::PlayerInput& input) {
    if (input.kind == ui::PlayerInput::Kind::KeyDown) player.key_down(input.key_code, input.ascii);
    if (input.kind == ui::PlayerInput::Kind::KeyUp) player.key_up(input.key_code, input.ascii);
}

// Keeps each cue's time and input, in cue order, in the form recording::perform takes.
std::vector<ui::TimedInput> timed(const std::vector<score::Cue>& cues) {
    std::vector<ui::TimedInput> events;
    for (const score::Cue& cue : cues) events.push_back({cue.time, cue.input});
    return events;
}

}  // namespace

TEST(PlayingAPiece, ShowsEachStepsKeyDownOnItsBeat) {
    const std::vector<score::Piece> pieces = real_pieces();
    const score::Piece* piece = piece_titled(pieces, QString::fromUtf8("两只老虎"));
    ASSERT_NE(piece, nullptr);
    // Beat length in seconds at the default tempo; cues_of spaces the cue times by it.
    const double beat = score::kTempos[score::kDefaultTempo].beat_seconds;
    const std::vector<score::Cue> cues = score::cues_of(*piece, beat);

    player::Player player;
    ASSERT_TRUE(piano_pictures::load_piano(player));
    // Baseline picture with no key down; every beat's picture must differ from it.
    const QImage idle = player::render_picture(player, piano_pictures::kStage);
    // Expected pictures, built once per key and reused when a key repeats.
    std::map<char, QImage> pictures;
    double now = 0;
    // next is the first cue not yet applied and now is the time the player has reached. Each cue
    // is applied only after the player has advanced exactly to its time, so key state changes on
    // the cue's own time.
    std::size_t next = 0;
    // The middle of each of the first eight beats: O P Q O O P Q O.
    for (int b = 0; b < 8; ++b) {
        // Middle of beat b: with a 0.5 s beat, b = 2 gives 1.25 s.
        const double look = (b + 0.5) * beat;
        // Applies every cue up to the look time, advancing by the gap between consecutive cues
        // before each one.
        while (next < cues.size() && cues[next].time <= look) {
            player.advance(cues[next].time - now);
            now = cues[next].time;
            apply(player, cues[next++].input);
        }
        player.advance(look - now);
        now = look;
        // Steps are indexed by beat number, so this relies on each of the first eight steps
        // lasting one beat.
        const char key = piece->steps[std::size_t(b)].keys[0];
        if (!pictures.count(key)) pictures[key] = piano_pictures::picture_with(key);
        const QImage shown = player::render_picture(player, piano_pictures::kStage);
        EXPECT_NE(shown, idle) << "beat " << b;
        EXPECT_EQ(shown, pictures[key]) << "beat " << b << " should show key " << key << " down";
    }
    // Between two beats the keys are up: a repeated key is pressed anew.
    const double gap = (8 - score::kReleaseBeats / 2) * beat;
    // Applies the remaining cues up to the gap time, which lies kReleaseBeats / 2 beats before
    // beat 8.
    while (next < cues.size() && cues[next].time <= gap) {
        player.advance(cues[next].time - now);
        now = cues[next].time;
        apply(player, cues[next++].input);
    }
    // After the last advance the player is exactly at the gap time, and no key may show as down.
    player.advance(gap - now);
    EXPECT_EQ(player::render_picture(player, piano_pictures::kStage), idle);
}

TEST(PlayingAPiece, SoundsTheOpeningNotesOfTwoPiecesInOrder) {
    const std::vector<score::Piece> pieces = real_pieces();
    struct Case {
        const char* title;
        int notes;  // how many of the first notes to listen to
    };
    // Each case pairs a title prefix with how many opening steps to listen to.
    for (const Case& c : {Case{"小星星（初学者推荐）", 7}, Case{"两只老虎", 8}}) {
        const score::Piece* piece = piece_titled(pieces, QString::fromUtf8(c.title));
        ASSERT_NE(piece, nullptr) << c.title;
        // Cues are rebuilt for every tempo, so all tempos are checked.
        for (const score::Tempo& tempo : score::kTempos) {
            const std::vector<score::Cue> cues = score::cues_of(*piece, tempo.beat_seconds);
            const std::vector<ui::TimedInput> events = timed(cues);
            // Renders the movie offline with these inputs up to the last cue's time. events.back()
            // needs at least one cue.
            const ui::OfflineSound sound =
                recording::perform(host::movie_bytes(), events, events.back().time);
            ASSERT_TRUE(sound.ok()) << sound.error;
            // Each step's keys start their notes on its beat.
            std::vector<double> expected_starts, starts;
            // One expected start per key, so a pair adds two starts at the same time. Starts are
            // compared index by index, so the sound's starts must come in step order.
            for (const score::Step& step : piece->steps) {
                for (std::size_t k = 0; k < step.keys.size(); ++k) {
                    expected_starts.push_back(step.beat * tempo.beat_seconds);
                }
            }
            for (const ui::OfflineSoundStart& start : sound.starts) starts.push_back(start.time);
            // Counts must match before the element-wise comparison can index both vectors.
            ASSERT_EQ(starts.size(), expected_starts.size()) << c.title;
            for (std::size_t i = 0; i < starts.size(); ++i) {
                EXPECT_NEAR(starts[i], expected_starts[i], 1e-6) << c.title << " note " << i;
            }
            // At the slow tempo each note has room to be heard out on its own.
            if (&tempo != &score::kTempos.front()) continue;
            std::string heard, written;
            // Builds two strings of the first key of each opening step, written and heard. A
            // mismatch shows the position of the first wrong note.
            for (int n = 0; n < c.notes; ++n) {
                const score::Step& step = piece->steps[std::size_t(n)];
                written += step.keys[0];
                heard += note_listener::key_started_at(sound.samples, sound.rate,
                                                       step.beat * tempo.beat_seconds);
            }
            EXPECT_EQ(heard, written) << c.title << " at " << tempo.beat_seconds << " s a beat";
        }
    }
}
