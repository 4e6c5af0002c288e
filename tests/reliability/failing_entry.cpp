// A program's entry under a failing heap, the console such an entry must leave, and the test
// of every allocation of the entry.
#include "failing_entry.h"

#include "failing_new.h"
#include "platform/console.h"
#include "run/program_entry.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

// The words' copy and argv are built before the heap is armed and the console is read back after
// it is disarmed, so only allocations made inside EnterProgram are counted or failed.
EntryEnd EnterWithFailingHeap(int (*run)(std::span<const std::string>),
                              std::vector<std::string> words, const std::string& consoleName,
                              long nth, bool sticky)
{
    // The pointers lead into the strings of words, which must stay unchanged until EnterProgram
    // returns.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int console = open(consoleName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    RedirectConsole(console);
    FailAllocation(nth, sticky);
    EntryEnd end;
    end.Status = EnterProgram(static_cast<int>(words.size()), argv.data(), run);
    // Read before disarming, since FailAllocation sets the count back to zero.
    end.Allocations = AllocationsCounted();
    FailAllocation(0, false);
    RedirectConsole(-1);
    close(console);
    end.Console = ReadFile(consoleName).value_or("");
    return end;
}

bool EndsForWantOfMemory(const std::string& console, const std::string& cleanConsole)
{
    // What precedes the memory line must begin the clean console; nothing at all before it also
    // passes, as when the first allocation fails.
    for (std::string last : {"Runtime error 203 at allocating memory.\r\n",
                             "Runtime error 203 at allocating an area record.\r\n"})
        if (console.ends_with(last) &&
            cleanConsole.starts_with(console.substr(0, console.size() - last.size())))
            return true;
    return false;
}

void ExpectEveryAllocationToEndForWantOfMemory(int (*run)(std::span<const std::string>),
                                               const std::vector<std::string>& words,
                                               const std::string& consoleName)
{
    // With nth 0 nothing fails, and the run's count sets the limit of the loop below.
    EntryEnd clean = EnterWithFailingHeap(run, words, consoleName, 0, false);
    ASSERT_EQ(clean.Status, 0) << clean.Console;
    // Three allocations, for example, give six runs: each fails once alone and once with all later
    // ones.
    for (long nth = 1; nth <= clean.Allocations; ++nth) {
        for (bool sticky : {false, true}) {
            SCOPED_TRACE("allocation " + std::to_string(nth) + " of " +
                         std::to_string(clean.Allocations) + " fails" +
                         (sticky ? ", and every later one" : ""));
            EntryEnd end = EnterWithFailingHeap(run, words, consoleName, nth, sticky);
            // A wrong status ends the whole walk, while a wrong console is reported and the walk
            // goes on.
            ASSERT_EQ(end.Status, 203) << end.Console;
            EXPECT_TRUE(EndsForWantOfMemory(end.Console, clean.Console)) << end.Console;
        }
    }
}
