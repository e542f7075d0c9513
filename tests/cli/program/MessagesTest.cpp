// What the program says when it refuses: the real cause, the words it was given
// escaped so that nothing reaches the terminal but text, and for a mistyped command
// or option the one most likely meant. Each line is compared whole.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/cli/ImageFixtures.h"
#include "tests/cli/ProgramRun.h"

namespace speklor::test {
namespace {

namespace fs = std::filesystem;

// One refused run and what it must say. ExpectMessages lays out a fresh folder, lets setUp change
// it, runs the program with args, then compares the exit status and the complete stderr text,
// final newline included. A case with nullptr for setUp works on the bare folder, which holds
// in.png alone.
struct MessageCase {
    const char* name;
    // Called with the case's folder after in.png is written there. A nullptr in the tables gives
    // an empty std::function, which must be tested before the call: calling an empty one throws
    // bad_function_call.
    std::function<void(const fs::path&)> setUp;
    std::vector<std::string> args;
    int status;
    std::string err;
};

// Writes a small four-channel picture. The cases are about names, links and options, so the pixels
// matter to none of the expected messages.
void Image(const fs::path& path) {
    WriteFixture(path, RandomPixels(5, 3, 4, 7));
}

// Runs the cases one after another in a folder of their own. The label and the process id are both
// part of its name, so tests run at the same time in separate processes do not clear each other's
// files. With a user given, the folder is handed over to that user and the program runs as that
// user; without one, ownership stays as it is.
void ExpectMessages(const std::vector<MessageCase>& cases, const std::string& label,
                    const std::optional<PlainUser>& user = std::nullopt) {
    const fs::path root =
        fs::temp_directory_path() / ("speklor-" + label + "-" + std::to_string(getpid()));
    // Removes the folder even when a case has locked part of it. Permissions are given back first,
    // since a plain user cannot list or empty a folder of mode none. The iterator yields a folder
    // before it descends into it, so unlocking it at that moment comes in time.
    const auto clear = [&] {
        // The recursive iterator throws on a folder that does not exist, which is the normal state
        // before the first case.
        if (!fs::exists(root))
            return;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            // fs::permissions follows links, so on the broken and looping links these tests make
            // it would throw. Links need no unlocking: removing one depends on its folder.
            if (!entry.is_symlink())
                fs::permissions(entry.path(), fs::perms::owner_all);
        }
        fs::remove_all(root);
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing before the case, not just at the end, keeps links such as f.0001.png from one
        // case out of the pattern search of the next, and removes what an aborted run with the
        // same process id left.
        clear();
        fs::create_directories(root);
        Image(root / "in.png");
        // Runs after in.png is in place and before ownership changes, so that what setUp creates
        // is handed over as well.
        if (c.setUp)
            c.setUp(root);
        if (user) {
            // The plain user becomes the owner of the folder and its contents, so a refusal comes
            // from the permissions the case set and not from files that belong to someone else.
            ASSERT_EQ(chown(root.c_str(), user->uid, user->gid), 0);
            // lchown changes a link itself, where chown would go through to its target and fail on
            // a broken one. The walk does not enter linked folders either, so nothing outside the
            // case's folder changes hands.
            for (const auto& entry : fs::recursive_directory_iterator(root))
                ASSERT_EQ(lchown(entry.path().c_str(), user->uid, user->gid), 0) << entry.path();
        }
        // The names in args are relative and are looked up in root, which is why the expected
        // messages can quote them without the temporary path.
        const ProgramResult r = RunProgram(root, c.args, user);
        // A wrong status prints the program's own stderr, which usually tells the cause sooner
        // than the number.
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.err, c.err);
        // A refused run must leave stdout empty: a script reading it gets no half result.
        EXPECT_EQ(r.out, "");
    }
    clear();
}

// Follows the system's own reason through to the message: loops, broken links, files used as
// folders, names too long. Bad inputs end with status 2, a bad module with status 3, and the
// closing advice changes with it, from "check the path" or "check the link" to "check --module".
TEST(Messages, AMissingInputSaysWhyItCannotBeRead) {
    // Far beyond the 255 bytes common Linux file systems allow in a name, yet below the 128 KiB
    // Linux accepts for one argument with 4 KiB pages, so the program still starts and the file
    // lookup is what fails. The message must show the first 60 bytes, an ellipsis and the full
    // count of 131000, not the whole name.
    const std::string longName(131000, 'a');
    // Makes a setUp that creates one link. The inner lambda copies both pointers, not the
    // characters, so pass string literals: they still exist when ExpectMessages calls it later.
    const auto link = [](const char* name, const char* target) {
        return [=](const fs::path& d) { fs::create_symlink(target, d / name); };
    };
    // Patterns are tried beside plain names because they reach the files another way. A pattern
    // must still name the one frame at fault: f.#.png with a broken f.0002.png reports
    // 'f.0002.png', not the pattern. In the case with --frames 2-3, frame 2 is missing altogether,
    // but the broken link at frame 3 is what gets reported, being the more telling cause.
    const std::vector<MessageCase> cases = {
        {"a link to itself",
         link("loop.png", "loop.png"),
         {"render", "loop.png", "out.png"},
         2,
         "speklor render: input 'loop.png': Too many levels of symbolic links; check the path\n"},
        {"two links in a loop",
         [](const fs::path& d) {
             // The target comes first and the link second. The target is stored as text and need
             // not exist yet, so a.png can point to b.png before b.png is made.
             fs::create_symlink("b.png", d / "a.png");
             // Closes the loop: a.png leads to b.png and back, so opening either name ends in the
             // system's "Too many levels" error instead of "does not exist".
             fs::create_symlink("a.png", d / "b.png");
         },
         {"render", "a.png", "out.png"},
         2,
         "speklor render: input 'a.png': Too many levels of symbolic links; check the path\n"},
        {"a broken link",
         link("link.png", "gone.png"),
         {"render", "link.png", "out.png"},
         2,
         "speklor render: input 'link.png' is a symbolic link to 'gone.png', which does not exist; "
         "check the "
         "link\n"},
        {"a broken link the pattern found",
         [](const fs::path& d) {
             // A good first frame beside a broken second one: the search must neither skip the
             // broken link in silence nor render just the frame that works.
             Image(d / "f.0001.png");
             fs::create_symlink("gone.png", d / "f.0002.png");
         },
         {"render", "f.#.png", "o.#.png"},
         2,
         "speklor render: input 'f.0002.png' is a symbolic link to 'gone.png', which does not "
         "exist; check the "
         "link\n"},
        {"the only frame the pattern found is a broken link",
         link("f.0001.png", "gone.png"),
         {"render", "f.#.png", "o.#.png"},
         2,
         "speklor render: input 'f.0001.png' is a symbolic link to 'gone.png', which does not "
         "exist; check the "
         "link\n"},
        {"a listed frame is a broken link, another is missing",
         [](const fs::path& d) { fs::create_symlink("gone.png", d / "f.0003.png"); },
         {"render", "f.#.png", "o.#.png", "--frames", "2-3"},
         2,
         "speklor render: input 'f.0003.png' is a symbolic link to 'gone.png', which does not "
         "exist; check the "
         "link\n"},
        {"a frame the pattern found is a loop",
         link("f.0001.png", "f.0001.png"),
         {"render", "f.#.png", "o.#.png"},
         2,
         "speklor render: input 'f.0001.png': Too many levels of symbolic links; check the path\n"},
        {"the folder of a pattern is a loop",
         link("shots", "shots"),
         {"render", "shots/f.#.png", "o.#.png"},
         2,
         "speklor render: input folder 'shots/' of 'shots/f.#.png': Too many levels of symbolic "
         "links; check the "
         "path\n"},
        {"the folder of a pattern is a file",
         nullptr,
         {"render", "in.png/f.#.png", "o.#.png"},
         2,
         "speklor render: input folder 'in.png/' of 'in.png/f.#.png' is not a folder\n"},
        {"no listed frame exists",
         nullptr,
         {"render", "f.#.png", "o.#.png", "--frames", "1-2"},
         2,
         "speklor render: no file matches the input pattern 'f.#.png' for --frames '1-2'\n"},
        {"a folder on the path is a file",
         nullptr,
         {"render", "in.png/x.png", "out.png"},
         2,
         "speklor render: input 'in.png/x.png': Not a directory; check the path\n"},
        {"a module that is a loop of links",
         link("loop.kdx", "loop.kdx"),
         {"info", "--module", "loop.kdx"},
         3,
         "speklor info: module 'loop.kdx': Too many levels of symbolic links; check --module\n"},
        {"a name too long",
         nullptr,
         {"render", longName, "out.png"},
         2,
         "speklor render: input '" + std::string(60, 'a') +
             "\xE2\x80\xA6' (131000 bytes): File name too long; "
             "check the path\n"},
    };
    ExpectMessages(cases, "causes");
}

// As root every folder may be searched, so the run drops to a plain user.
TEST(Messages, AFolderThatMayNotBeSearchedIsNamed) {
    // The file is there and sound; what is refused is passing through its folder. That must read
    // as a permission problem with status 1, not as a missing input with status 2.
    const std::vector<MessageCase> cases = {
        {"input in a locked folder",
         [](const fs::path& d) {
             // The order matters: the picture has to be written while the folder is still open,
             // because a plain user could not create it there afterwards.
             fs::create_directory(d / "locked");
             Image(d / "locked" / "in.png");
             // With no bits set the folder lacks its search permission, so looking up in.png
             // inside it fails even for the folder's owner. ExpectMessages gives the bits back
             // when it clears up.
             fs::permissions(d / "locked", fs::perms::none);
         },
         {"render", "locked/in.png", "out.png"},
         1,
         "speklor render: cannot read 'locked/in.png': Permission denied; check the permissions of "
         "its folders\n"},
    };
    ExpectMessages(cases, "locked", PlainUserForPermissions());
}

// Three kinds of bad number need three answers: too large, too near 0, and not a decimal at all.
// The C library's strtod takes "0x10", "inf" and " 5", and reads the 5 of "5e", so these cases
// fail if its leniency shows through.
TEST(Messages, NumbersAreDecimalsInRange) {
    // Builds the full command line around one amount. The text is copied into a std::string, so
    // passing manyDigits.c_str() is sound.
    const auto amount = [](const char* text) {
        return std::vector<std::string>{"render", "in.png", "out.png", "--amount", text};
    };
    // Begins with the quote that closes the echoed value, so the cases put their text in front
    // without one.
    const std::string notANumber = "': not a number; give a percentage like 50\n";
    // A 1 followed by 400 zeros, the same value as 1e400 but without an exponent. Both lie beyond
    // the largest double, about 1.8e308, and must get the same answer; the 401 digits are echoed
    // in full.
    std::string manyDigits(401, '0');
    manyDigits.front() = '1';
    // 1e-400 lies below the smallest double above 0, about 4.9e-324, and would quietly turn into
    // 0, hence a message of its own. For a range such as 0:0x10 just the faulty end is quoted. The
    // cycle value is past 18446744073709551615, the largest 64-bit count, and must be reported as
    // out of range, not wrapped into 1 to 88.
    const std::vector<MessageCase> cases = {
        {"too large", nullptr, amount("1e400"), 2,
         "speklor render: --amount '1e400': out of range; the module allows 0 to 10000 percent\n"},
        {"too large, many digits", nullptr, amount(manyDigits.c_str()), 2,
         "speklor render: --amount '" + manyDigits +
             "': out of range; the module allows 0 to 10000 percent\n"},
        {"too near 0", nullptr, amount("1e-400"), 2,
         "speklor render: --amount '1e-400': out of range, too near 0 to be held; give 0 or a "
         "larger value\n"},
        {"hexadecimal", nullptr, amount("0x10"), 2, "speklor render: --amount '0x10" + notANumber},
        {"hexadecimal float", nullptr, amount("0x1p4"), 2,
         "speklor render: --amount '0x1p4" + notANumber},
        {"infinity", nullptr, amount("inf"), 2, "speklor render: --amount 'inf" + notANumber},
        {"infinity spelt out", nullptr, amount("-infinity"), 2,
         "speklor render: --amount '-infinity" + notANumber},
        {"leading space", nullptr, amount(" 5"), 2, "speklor render: --amount ' 5" + notANumber},
        {"exponent without digits", nullptr, amount("5e"), 2,
         "speklor render: --amount '5e" + notANumber},
        {"a point alone", nullptr, amount("."), 2, "speklor render: --amount '." + notANumber},
        {"angle in hexadecimal",
         nullptr,
         {"render", "in.png", "out.png", "--angle", "0x10"},
         2,
         "speklor render: --angle '0x10': not a number of degrees\n"},
        {"angle range end in hexadecimal",
         nullptr,
         {"render", "in.png", "out.png", "--angle", "0:0x10"},
         2,
         "speklor render: --angle '0x10': not a number of degrees\n"},
        {"angle too large",
         nullptr,
         {"render", "in.png", "out.png", "--angle", "1e400"},
         2,
         "speklor render: --angle '1e400': out of range; angles run from -32768 to 32767.99 "
         "degrees\n"},
        {"angle too near 0",
         nullptr,
         {"render", "in.png", "out.png", "--angle", "-1e-400"},
         2,
         "speklor render: --angle '-1e-400': out of range, too near 0 to be held; give 0 or a "
         "larger value\n"},
        {"revolutions beyond 64 bits",
         nullptr,
         {"render", "in.png", "out.png", "--cycle", "99999999999999999999"},
         2,
         "speklor render: --cycle 99999999999999999999: out of range; the module allows 1 to 88 "
         "revolutions\n"},
    };
    ExpectMessages(cases, "numbers");
}

// The arguments hold real control bytes; the expected lines hold a doubled backslash, which is a
// printed backslash followed by x1B. If a raw byte got through, the comparison would fail.
TEST(Messages, QuotedWordsAreEscaped) {
    // A lone \xE9 opens a three-byte UTF-8 sequence that never comes, so it is escaped, while
    // \xC3\xA9 is complete and passes unchanged. The output folder's literal is split after "\x9B"
    // because a hex escape in C++ takes as many hex digits as follow and would swallow the 2. The
    // last case shows that text coming from CLI11 is escaped too, not just the program's own
    // messages.
    const std::vector<MessageCase> cases = {
        {"terminal escape in a file name",
         nullptr,
         {"render", "in\x1B[31m.png", "out.png"},
         2,
         "speklor render: input 'in\\x1B[31m.png' does not exist; check the path\n"},
        {"line break in a file name",
         nullptr,
         {"render", "in\nfake.png", "out.png"},
         2,
         "speklor render: input 'in\\nfake.png' does not exist; check the path\n"},
        {"bytes that are no UTF-8",
         nullptr,
         {"render", "caf\xE9.png", "out.png"},
         2,
         "speklor render: input 'caf\\xE9.png' does not exist; check the path\n"},
        {"UTF-8 passes",
         nullptr,
         {"render", "caf\xC3\xA9.png", "out.png"},
         2,
         "speklor render: input 'caf\xC3\xA9.png' does not exist; check the path\n"},
        {"a choice",
         nullptr,
         {"render", "in.png", "out.png", "--noise", "\x1B]0;title\x07"},
         2,
         "speklor render: --noise '\\x1B]0;title\\x07': unknown choice; choose uniform-random, "
         "squared-random, "
         "uniform-animation or squared-animation\n"},
        {"a broken link's target",
         [](const fs::path& d) { fs::create_symlink("\x1B[2J", d / "link.png"); },
         {"render", "link.png", "out.png"},
         2,
         "speklor render: input 'link.png' is a symbolic link to '\\x1B[2J', which does not exist; "
         "check the "
         "link\n"},
        {"an output folder",
         nullptr,
         {"render", "in.png",
          "\x9B"
          "2J/out.png"},
         2,
         "speklor render: output folder '\\x9B2J' does not exist; create it first\n"},
        {"an option CLI11 refuses",
         nullptr,
         {"render", "in.png", "out.png", "--threads", "\r\x1B[K"},
         2,
         "speklor render: --threads: Value \\r\\x1B[K not in range 1 to 4096; see speklor render "
         "--help\n"},
    };
    ExpectMessages(cases, "escaped");
}

// Notes and the closing line quote names too; the files keep the names as given.
TEST(Messages, NotesOfASuccessfulRunAreEscaped) {
    // This run succeeds and writes to stdout, which ExpectMessages forbids, so the test keeps its
    // own folder.
    const fs::path root = fs::temp_directory_path() / ("speklor-notes-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    // The 16-bit channels are what bring out the note: it quotes both the input and the output
    // name, so one run checks the escaping of two names on stderr.
    WriteFixture(root / "in\x1B[5m.png", RandomPixels(5, 3, 4, 7), OIIO::TypeDesc::UINT16);
    const ProgramResult r = RunProgram(
        root, {"render", "in\x1B[5m.png", "out\n\x1B[2J.png", "--amount", "5", "--threads", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The closing line on stdout shows the line break as \n in two characters, so the report stays
    // on a single line for whoever parses it.
    EXPECT_EQ(r.out, "speklor: rendered 1 frame to out\\n\\x1B[2J.png\n");
    EXPECT_EQ(r.err,
              "speklor: note: 'in\\x1B[5m.png' has 16-bit channels; the module works in 8 bits, so "
              "'out\\n\\x1B[2J.png' holds its values rounded to 8 bits\n");
    // Looks for the name with its real line break and escape byte: escaping belongs to the
    // messages and must not leak into the name of the file written.
    EXPECT_TRUE(fs::is_regular_file(root / "out\n\x1B[2J.png"));
    fs::remove_all(root);
}

// Besides the suggestion, the cases fix who speaks. A wrong word before a command is answered by
// "speklor:" and points to speklor --help; one after a command is answered by that command and
// points to its own help.
TEST(Messages, AMistypedCommandOrOptionIsNamedWithTheClosestOne) {
    // Suggestions come from the options of the command in use: --frames is known to render, yet
    // info offers no guess for it. For the same reason -v leads to --version at the top level and
    // to nothing under render. In --amout=5 the value is cut off before the name is quoted. With
    // two unknown options the first is named, and -1 after --amount counts as a value, so it gets
    // a range error.
    const std::vector<MessageCase> cases = {
        {"command",
         nullptr,
         {"rendr", "in.png", "out.png"},
         2,
         "speklor: unknown command 'rendr'; did you mean render?\n"},
        {"command, letters swapped",
         nullptr,
         {"ifno"},
         2,
         "speklor: unknown command 'ifno'; did you mean info?\n"},
        {"no command near it",
         nullptr,
         {"paint", "in.png"},
         2,
         "speklor: unknown command 'paint'; see speklor --help\n"},
        {"--version, letters swapped",
         nullptr,
         {"--verison"},
         2,
         "speklor: unknown option '--verison'; did you mean --version?\n"},
        {"-v", nullptr, {"-v"}, 2, "speklor: unknown option '-v'; did you mean --version?\n"},
        {"an option of no command",
         nullptr,
         {"--sparkle"},
         2,
         "speklor: unknown option '--sparkle'; see speklor --help\n"},
        {"an option with its value",
         nullptr,
         {"render", "in.png", "out.png", "--nosie", "x"},
         2,
         "speklor render: unknown option '--nosie'; did you mean --noise?\n"},
        {"an option with =value",
         nullptr,
         {"render", "in.png", "out.png", "--amout=5"},
         2,
         "speklor render: unknown option '--amout'; did you mean --amount?\n"},
        {"before the files",
         nullptr,
         {"render", "--contact-shet", "s.png", "in.png", "out.png"},
         2,
         "speklor render: unknown option '--contact-shet'; did you mean --contact-sheet?\n"},
        {"the first of two",
         nullptr,
         {"render", "in.png", "out.png", "--nosie", "x", "--sparkle"},
         2,
         "speklor render: unknown option '--nosie'; did you mean --noise?\n"},
        {"an option of another command",
         nullptr,
         {"info", "--frames", "1-3"},
         2,
         "speklor info: unknown option '--frames'; see speklor info --help\n"},
        {"of info",
         nullptr,
         {"info", "--modul", "x.kdx"},
         2,
         "speklor info: unknown option '--modul'; did you mean --module?\n"},
        {"a short option for a long one",
         nullptr,
         {"render", "in.png", "out.png", "-t", "2"},
         2,
         "speklor render: unknown option '-t'; did you mean --threads?\n"},
        {"a short option near nothing",
         nullptr,
         {"render", "in.png", "out.png", "-v"},
         2,
         "speklor render: unknown option '-v'; see speklor render --help\n"},
        {"no option near it",
         nullptr,
         {"render", "in.png", "out.png", "--sparkle", "9"},
         2,
         "speklor render: unknown option '--sparkle'; see speklor render --help\n"},
        {"a negative number is a value",
         nullptr,
         {"render", "in.png", "out.png", "--amount", "-1"},
         2,
         "speklor render: --amount '-1': out of range; the module allows 0 to 10000 percent\n"},
        {"no command at all",
         nullptr,
         {},
         2,
         "speklor: A subcommand is required; see speklor --help\n"},
    };
    ExpectMessages(cases, "mistyped");
}

} // namespace
} // namespace speklor::test
