/*
 * Plays a matrix of bot battles as child processes and gathers their results into a report. run()
 * expands the options into a job list, keeps a limited number of children going through launch,
 * watches their pipes from a single thread, and hands a child to finish once its pipe ends. A
 * job's index in that list ties its child, its data folder and its result slot together, so the
 * results keep the job order however the battles finish. Battles that cannot start or give no
 * result become failure texts, which are printed and make the exit status 1.
 */
#include "BalanceRun.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "bot/BalanceReport.h"
#include "bot/BotResult.h"

namespace app {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// One battle under way: its process, the read end of its standard output, what came so far.
struct Child {
    pid_t pid = -1;
    // Owned from launch until finish closes it.
    int fd = -1;
    // Index into the job list and into the results.
    std::size_t job = 0;
    std::string out;
    std::string dataDir;
};

// A file that cannot be opened gives an empty string, so a child without a log still gets a
// failure text.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Trailing line ends are dropped first, so "a\nb\n" gives "b" and not the empty piece after the
// last newline. Empty text gives empty text.
std::string lastLine(const std::string& text) {
    std::string t = text;
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
    const std::size_t nl = t.rfind('\n');
    return nl == std::string::npos ? t : t.substr(nl + 1);
}

std::string clock(double seconds) {
    // Adding one half rounds to the nearest second: 89.6 becomes 90 and prints as 1m30s.
    const long long s = static_cast<long long>(seconds + 0.5);
    char b[32];
    std::snprintf(b, sizeof b, "%lldm%02llds", s / 60, s % 60);
    return b;
}

// The bar on standard error, redrawn in place.
void progress(std::size_t done, std::size_t total, double elapsed) {
    constexpr int kWidth = 30;
    const double part = total ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
    // Rounds down, so the bar is full only when part reaches 1: 15 of 60 battles is 0.25 of 30,
    // drawn as 7 marks.
    const int filled = static_cast<int>(part * kWidth);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(kWidth, '.');
    std::string line = "\r[" + bar + "] " + std::to_string(done) + "/" + std::to_string(total) + " battles, " + clock(elapsed);
    // Assumes the rest goes at the pace so far: a quarter done after 20 s means 20 / 0.25 - 20 =
    // 60 s left. With nothing done, part would be 0 and the division meaningless.
    if (done > 0 && done < total) line += ", about " + clock(elapsed / part - elapsed) + " left";
    std::cerr << line << "   " << std::flush;
}

std::string machine(int jobs) {
    std::string cpu;
    std::ifstream in("/proc/cpuinfo");
    for (std::string l; std::getline(in, l);)
        if (l.rfind("model name", 0) == 0) {
            const std::size_t colon = l.find(':');
            // Skips the colon and the space after it. When no such line is found, the name is left
            // out of the text.
            if (colon != std::string::npos) cpu = l.substr(colon + 2);
            break;
        }
    return std::to_string(std::thread::hardware_concurrency()) + " cores" + (cpu.empty() ? "" : " (" + cpu + ")") + ", " +
           std::to_string(jobs) + " battles at once";
}

std::string commandOf(const Options& o) {
    std::string c = "gatebreaker --balance --runs " + std::to_string(o.balanceRuns) + " --levels ";
    for (std::size_t i = 0; i < o.balanceLevels.size(); ++i) {
        if (i > 0) c += ',';
        c += std::to_string(o.balanceLevels[i]);
    }
    c += " --out " + o.balanceOut;
    if (o.seed) c += " --seed " + std::to_string(*o.seed);
    // A job count of 0 means the option was not given, so it is left out of the command, as an
    // unset seed is.
    if (o.balanceJobs) c += " --jobs " + std::to_string(o.balanceJobs);
    return c;
}

}  // namespace

std::vector<BalanceRun::Job> BalanceRun::jobs(const Options& o) {
    // Run i gets base + i in every combination, so a base of 1 with 20 runs uses seeds 1 to 20
    // throughout. Six levels would make 6 x 3 x 3 x 20 = 1080 jobs.
    const std::uint64_t base = o.seed.value_or(1);
    std::vector<Job> out;
    for (int level : o.balanceLevels)
        for (const char* policy : kPolicies)
            for (int tier : kTiers)
                for (int i = 0; i < o.balanceRuns; ++i) out.push_back({level, policy, tier, base + static_cast<std::uint64_t>(i)});
    return out;
}

// CommandLine::parse must accept these words. Naming --bot already makes the child headless, and
// the separate data folder keeps battles running side by side out of each other's store.
std::vector<std::string> BalanceRun::childArgs(const Job& j, const std::string& dataDir) {
    return {"--bot", j.policy, "--level", std::to_string(j.level), "--tier", std::to_string(j.tier),
            "--seed", std::to_string(j.seed), "--data-dir", dataDir};
}

int BalanceRun::run(const Options& o, const std::string& self) {
    std::error_code ec;
    // execv does not search PATH, so the resolved path of the running binary is preferred to
    // argv[0], which may be a bare name.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = self;
    // Made before the first battle starts, so an unusable folder ends the run before any work is
    // done.
    fs::create_directories(o.balanceOut, ec);
    if (ec) throw StartError("--out: cannot make the folder " + o.balanceOut + ": " + ec.message());
    std::string scratch = (fs::temp_directory_path() / "gatebreaker-balance-XXXXXX").string();
    // mkdtemp replaces the six X characters inside the string itself, so scratch holds the real
    // name afterwards.
    if (!mkdtemp(scratch.data())) throw StartError("--balance: cannot make a temporary folder under " + fs::temp_directory_path().string());

    const std::vector<Job> all = jobs(o);
    // hardware_concurrency may return 0 when the count is unknown; at least one battle must run or
    // the loop below would never advance.
    const int width = o.balanceJobs > 0 ? o.balanceJobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    std::vector<std::optional<bot::BotResult>> results(all.size());
    std::vector<std::string> failures;
    std::vector<Child> running;
    // next is the first job not yet launched; done counts jobs that finished or failed to launch.
    std::size_t next = 0, done = 0;
    const Clock::time_point start = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };

    auto launch = [&](std::size_t index) {
        Child c;
        c.job = index;
        c.dataDir = scratch + "/run-" + std::to_string(index);
        fs::create_directories(c.dataDir, ec);
        const std::vector<std::string> args = childArgs(all[index], c.dataDir);
        int pipeFds[2];
        // Both ends close on exec. The copy dup2 makes on standard output does not inherit that
        // flag, so it is the one the new program keeps.
        if (pipe2(pipeFds, O_CLOEXEC) != 0) {
            failures.push_back("run " + std::to_string(index) + ": no pipe");
            // A job that never started still counts as done, or the main loop would wait for it
            // for ever.
            ++done;
            return;
        }
        const std::string errFile = c.dataDir + "/stderr.log";
        const pid_t pid = fork();
        if (pid == 0) {
            // The child: its result line into the pipe, its log into its own folder.
            dup2(pipeFds[1], STDOUT_FILENO);
            const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) dup2(err, STDERR_FILENO);
            std::vector<char*> argv;
            std::string program = exe.string();
            argv.push_back(program.data());
            std::vector<std::string> words = args;
            // The pointers refer to the strings in words, which must not change or go away before
            // execv.
            for (std::string& w : words) argv.push_back(w.data());
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            // Reached only when execv fails. _exit leaves the parent's copied stream buffers
            // unflushed, and finish sees status 127 as a failure.
            _exit(127);
        }
        // While the parent held a write end, the pipe would never report its end and finish would
        // never be called.
        close(pipeFds[1]);
        if (pid < 0) {
            close(pipeFds[0]);
            failures.push_back("run " + std::to_string(index) + ": fork failed");
            ++done;
            return;
        }
        c.pid = pid;
        c.fd = pipeFds[0];
        running.push_back(std::move(c));
    };

    auto finish = [&](Child& c) {
        close(c.fd);
        int status = 0;
        // A signal can interrupt the wait; trying again makes sure the child is reaped and status
        // is filled.
        while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
        }
        std::optional<bot::BotResult> r = bot::BotResult::parse(lastLine(c.out));
        const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // A result line alone is not enough: a child that printed one and then failed counts as a
        // failure.
        if (r && exited) {
            r->tier = all[c.job].tier;  // as set up, whatever the record read back
            results[c.job] = std::move(r);
        } else {
            const Job& j = all[c.job];
            failures.push_back(bot::BalanceReport::levelName(j.level) + ", " + j.policy + ", tier " + std::to_string(j.tier) + ", seed " +
                               std::to_string(j.seed) + ": " +
                               (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                                    : "status " + std::to_string(WEXITSTATUS(status))) +
                               ": " + lastLine(fileText(c.dataDir + "/stderr.log")));
        }
        // Must come after the failure text above, which reads the log in this folder.
        fs::remove_all(c.dataDir, ec);
        ++done;
    };

    progress(0, all.size(), 0);
    double shown = 0;
    while (done < all.size()) {
        while (next < all.size() && static_cast<int>(running.size()) < width) launch(next++);
        std::vector<pollfd> fds;
        // fds[i] belongs to running[i]; the loop below relies on the two staying in step.
        for (const Child& c : running) fds.push_back({c.fd, POLLIN, 0});
        // The 200 ms limit lets the progress line move on while no battle writes anything. With no
        // child running there is nothing to wait for.
        if (!fds.empty() && poll(fds.data(), fds.size(), 200) < 0 && errno != EINTR) break;
        // Goes backwards because erasing an entry shifts only those after it, which were already
        // handled, so the lower indexes still match fds.
        for (std::size_t i = running.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            // One read per pass; whatever does not fit in the buffer is reported by the next poll.
            // A hang-up may still have data before it, so only a read of 0 counts as the end.
            const ssize_t n = read(running[i].fd, buf, sizeof buf);
            if (n > 0) {
                running[i].out.append(buf, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            finish(running[i]);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // Redraws at most about five times a second, but always once the last battle is done.
        if (elapsed() - shown >= 0.2 || done == all.size()) {
            shown = elapsed();
            progress(done, all.size(), shown);
        }
    }
    std::cerr << "\n";
    fs::remove_all(scratch, ec);

    std::vector<bot::BotResult> got;
    std::ofstream lines(fs::path(o.balanceOut) / "runs.jsonl", std::ios::trunc);
    for (const auto& r : results)
        if (r) {
            got.push_back(*r);
            lines << r->toJson().dump() << "\n";
        }
    bot::BalanceReport::About about;
    about.command = commandOf(o);
    about.wallSeconds = elapsed();
    about.jobs = width;
    about.failedRuns = static_cast<int>(failures.size());
    about.machine = machine(width);
    const fs::path report = fs::path(o.balanceOut) / "report.html";
    std::ofstream html(report, std::ios::trunc);
    html << bot::BalanceReport::html(got, about);
    if (!html || !lines) {
        std::cerr << "gatebreaker: --balance: cannot write " << report.string() << "\n";
        return 1;
    }
    for (const std::string& f : failures) std::cerr << "gatebreaker: --balance: no result from " << f << "\n";
    std::cerr << "gatebreaker: " << got.size() << " battles in " << clock(elapsed()) << "; report in " << report.string() << "\n";
    return failures.empty() ? 0 : 1;
}

}  // namespace app
