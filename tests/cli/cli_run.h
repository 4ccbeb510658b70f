// kurvana3-cli run as a user runs it, through the shell with a shell-quoted
// argument text: its standard output, its standard error where asked, and
// its exit code.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kurvana::testing {

struct CliRun {
    std::string output;
    std::string errors;  // only with Errors::Apart
    int exitCode = -1;
};

// What becomes of standard error: dropped, merged into the output, or kept
// apart in CliRun::errors.
enum class Errors { Dropped, Merged, Apart };

// environment goes before the command, as "NAME=value ".
inline CliRun RunProgram(const std::string& program, const std::string& arguments,
                         Errors errors = Errors::Dropped, const std::string& environment = {}) {
    static int runs = 0;
    const std::filesystem::path errorsPath =
        std::filesystem::temp_directory_path() /
        ("kurvana-cli-errors-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
    std::string command = environment + program + " " + arguments;
    command += errors == Errors::Merged  ? " 2>&1"
               : errors == Errors::Apart ? " 2>" + errorsPath.string()
                                         : " 2>/dev/null";
    CliRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    std::size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.output.append(buffer, count);
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (errors == Errors::Apart) {
        std::ifstream file(errorsPath, std::ios::binary);
        run.errors.assign(std::istreambuf_iterator<char>(file), {});
        std::filesystem::remove(errorsPath);
    }
    return run;
}

// kurvana3-cli itself.
inline CliRun RunCli(const std::string& arguments, Errors errors = Errors::Dropped,
                     const std::string& environment = {}) {
    return RunProgram(KURVANA_CLI, arguments, errors, environment);
}

}  // namespace kurvana::testing
