#!/usr/bin/env python3
"""The whole process, as a user waits for it: `kurvana3-cli render` writing
the same pictures again and again, paired run by run with gnuplot drawing
the same curves on a 2000 x 2000 picture (when gnuplot is installed) and,
with --against, with another build of kurvana3-cli.

Each round runs every contender once, in an order that turns from round to
round, pinned to the same CPUs; the table gives the medians of the wall
times, the largest peak memory (the process's maximum resident set) and the
ratios to gnuplot and to the other build. The machine's load is printed
before and after.

Pictures: one curve, sin(x), and 257 curves of four kinds (sine, parabola,
cosine, logarithm) in eight colours and widths 1 to 3, on the default
2000 x 2000 canvas (x and y from -50 to 50, the same 2002 samples for
gnuplot), and the 257 curves on the largest canvas, 20000 x 5000, as JPEG
and PNG (kurvana only).

gnuplot draws JPEG and PNG pictures with pngcairo, SVG with svg and PDF
with pdfcairo, all at "size 2000,2000"; pdfcairo takes that size in inches
(--pdf-size points gives it 2000 points instead).

    bench/whole_process.py [--cli PATH] [--against PATH] [--cpus 1,2,4]
        [--cpu-list 0-3] [--rounds 15] [--pictures 1,257,large]
        [--formats jpg,png,svg,pdf] [--pdf-size inches|points]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_CLI = os.path.join(HERE, "..", "build", "release", "cli", "kurvana3-cli")

COLORS = [
    ("clNavy", "#000080"),
    ("clGreen", "#008000"),
    ("clMaroon", "#800000"),
    ("clTeal", "#808000"),
    ("clRed", "#ff0000"),
    ("clBlue", "#0000ff"),
    ("clPurple", "#800080"),
    ("clBlack", "#000000"),
]


def curves(count):
    """(kurvana -f operand, gnuplot plot item) for each of count curves."""
    items = []
    for k in range(1, count + 1):
        kind = k % 4
        if kind == 0:
            ours, theirs = f"sin(x*{k}/37)*{k}/13", f"sin(x*{k}/37.0)*{k}/13.0"
        elif kind == 1:
            ours, theirs = f"x^2/{k}-{k}/10", f"x**2/{k}.0-{k}/10.0"
        elif kind == 2:
            ours, theirs = f"cos(x+{k})*{k}/30", f"cos(x+{k})*{k}/30.0"
        else:
            ours, theirs = f"ln(|x|+{k})*{k}/40", f"log(abs(x)+{k})*{k}/40.0"
        name, rgb = COLORS[k % len(COLORS)]
        width = 1 + k % 3
        items.append((f"{ours};{name};{width}", f"{theirs} lw {width} lc rgb '{rgb}'"))
    return items


def picture_curves(picture):
    if picture == "1":
        return [("sin(x)", "sin(x) lw 1 lc rgb '#000000'")]
    return curves(257)


def kurvana_command(cli, picture, extension, folder):
    command = [cli, "render"]
    if picture == "large":
        command += ["--size", "20000x5000"]
    for ours, _ in picture_curves(picture):
        command += ["-f", ours]
    return command + ["-o", os.path.join(folder, "kurvana." + extension)]


def gnuplot_script(picture, extension, folder, pdf_size):
    terminal = {"jpg": "pngcairo", "png": "pngcairo", "svg": "svg", "pdf": "pdfcairo"}[extension]
    size = "2000,2000"
    if extension == "pdf" and pdf_size == "points":
        size = "2000/72.0,2000/72.0"
    output = os.path.join(folder, "gnuplot." + ("png" if extension == "jpg" else extension))
    plots = ", ".join(theirs for _, theirs in picture_curves(picture))
    script = os.path.join(folder, f"plot_{picture}_{extension}.gp")
    with open(script, "w") as file:
        file.write(
            f"set terminal {terminal} size {size}\nset output '{output}'\n"
            "set samples 2002\nset grid\nunset key\n"
            f"plot [-50:50][-50:50] {plots}\n"
        )
    return ["gnuplot", script]


def run_once(command, cpus):
    """Wall time in ms and peak resident memory in MB of one run."""
    started = time.perf_counter()
    process = subprocess.Popen(
        ["taskset", "-c", cpus] + command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL
    )
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = (time.perf_counter() - started) * 1000.0
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"failed ({process.returncode}): {' '.join(command[:3])} ...")
    return elapsed, usage.ru_maxrss / 1024.0


def cpu_ranges(cpu_list, counts):
    """The first n CPUs of the list, as taskset takes them, for each n."""
    cpus = []
    for part in cpu_list.split(","):
        if "-" in part:
            low, high = part.split("-")
            cpus += list(range(int(low), int(high) + 1))
        else:
            cpus.append(int(part))
    ranges = {}
    for count in counts:
        if count > len(cpus):
            sys.exit(f"--cpu-list {cpu_list} has fewer than {count} CPUs")
        ranges[count] = ",".join(str(cpu) for cpu in cpus[:count])
    return ranges


def load():
    with open("/proc/loadavg") as file:
        return " ".join(file.read().split()[:3])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--cli", default=DEFAULT_CLI)
    parser.add_argument("--against", help="another kurvana3-cli, paired with --cli")
    parser.add_argument("--cpus", default="1,2,4")
    parser.add_argument("--cpu-list", default=f"0-{os.cpu_count() - 1}")
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--pictures", default="1,257,large")
    parser.add_argument("--formats", default="jpg,png,svg,pdf")
    parser.add_argument("--pdf-size", choices=["inches", "points"], default="inches")
    arguments = parser.parse_args()

    counts = [int(count) for count in arguments.cpus.split(",")]
    ranges = cpu_ranges(arguments.cpu_list, counts)
    gnuplot = shutil.which("gnuplot") is not None
    if not gnuplot:
        print("gnuplot is not installed: kurvana only")
    print(f"load before: {load()} (uptime: 1, 5, 15 minutes)")
    header = f"{'picture':<8}{'format':<7}{'cpus':>5}{'kurvana ms':>12}{'peak MB':>9}"
    if arguments.against:
        header += f"{'other ms':>10}{'new/other':>10}"
    if gnuplot:
        header += f"{'gnuplot ms':>12}{'ratio':>8}"
    print(header)

    with tempfile.TemporaryDirectory() as folder:
        for picture in arguments.pictures.split(","):
            for extension in arguments.formats.split(","):
                if picture == "large" and extension not in ("jpg", "png"):
                    continue
                contenders = {"kurvana": kurvana_command(arguments.cli, picture, extension, folder)}
                if arguments.against:
                    contenders["other"] = kurvana_command(
                        arguments.against, picture, extension, folder
                    )
                if gnuplot and picture != "large":
                    contenders["gnuplot"] = gnuplot_script(
                        picture, extension, folder, arguments.pdf_size
                    )
                for count in counts:
                    times = {name: [] for name in contenders}
                    peaks = {name: 0.0 for name in contenders}
                    names = list(contenders)
                    for round_number in range(arguments.rounds):
                        turn = round_number % len(names)
                        for name in names[turn:] + names[:turn]:
                            elapsed, peak = run_once(contenders[name], ranges[count])
                            times[name].append(elapsed)
                            peaks[name] = max(peaks[name], peak)
                    median = {name: statistics.median(values) for name, values in times.items()}
                    line = (
                        f"{picture:<8}{extension:<7}{count:>5}"
                        f"{median['kurvana']:>12.1f}{peaks['kurvana']:>9.0f}"
                    )
                    if arguments.against:
                        line += f"{median['other']:>10.1f}{median['kurvana'] / median['other']:>10.3f}"
                    if "gnuplot" in median:
                        line += f"{median['gnuplot']:>12.1f}{median['kurvana'] / median['gnuplot']:>8.3f}"
                    print(line, flush=True)
    print(f"load after: {load()}")


if __name__ == "__main__":
    main()
