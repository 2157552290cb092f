#!/usr/bin/env python3
"""Writes tools/startup-sections.txt: the code sections of noisecalc that its
start-up runs, which the linker puts first (see the top-level
CMakeLists.txt).

The start-up runs about 200 of the program's 800 functions, spread over all
of its code; the kernel maps the pages around every page touched, so nearly
all of the code became resident. Put together, the functions of the start-up
take a third of the pages.

    python3 tools/startup_sections.py [BUILD]
    python3 tools/startup_sections.py --check [BUILD]

BUILD is the benchmark's build (default build-bench, made by bench/run.sh):
its program is started under callgrind twice, alone and with the tests'
calculation file, each ended at the first idle after its first paint by the
benchmark's module; the functions that ran there, and in the benchmark's own
start-ups under callgrind when their profiles are in BUILD, are looked up in
the build's objects, each by the section that holds it. Needs valgrind and xvfb-run.
Run it again after changes to what the start-up runs: a section no longer
there is passed over by the linker, a new one is merely placed elsewhere,
and a few of those cost a block of 64 KiB of memory each. With --check it
only tells whether the list holds every function that the benchmark's own
start-ups under callgrind ran (bench/run.sh does that at its end).
"""
import os
import re
import subprocess
import sys
import tempfile

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def executed_functions(profile, program):
    """The (mangled) names of the functions of `program` in a callgrind
    profile, in the order the profile first names them."""
    objects, functions, names, seen = {}, {}, [], set()
    current = None
    with open(profile) as lines:
        for line in lines:
            line = line.rstrip('\n')
            m = re.match(r'^(c?ob)=\((\d+)\)(?: (.*))?$', line)
            if m:
                if m.group(3):
                    objects[m.group(2)] = m.group(3)
                if m.group(1) == 'ob':
                    current = objects[m.group(2)]
                continue
            m = re.match(r'^(c?fn)=\((\d+)\)(?: (.*))?$', line)
            if m:
                if m.group(3):
                    functions[m.group(2)] = m.group(3)
                if m.group(1) == 'fn' and current == program:
                    name = functions[m.group(2)].split("'")[0]  # 'N marks recursion
                    if name not in seen:
                        seen.add(name)
                        names.append(name)
    return names


def sections_of_functions(build):
    """Each function symbol of the build's objects, with the sections that
    hold it (an inline function is in many objects, in one section name)."""
    found = {}
    for folder, _, files in os.walk(build):
        for f in files:
            if not f.endswith('.o'):
                continue
            path = os.path.join(folder, f)
            sections = {}
            for line in subprocess.run(['readelf', '-SW', path], capture_output=True, text=True,
                                       check=True).stdout.splitlines():
                m = re.match(r'\s*\[\s*(\d+)\]\s+(\S+)', line)
                if m:
                    sections[m.group(1)] = m.group(2)
            for line in subprocess.run(['readelf', '-sW', path], capture_output=True, text=True,
                                       check=True).stdout.splitlines():
                fields = line.split()
                if len(fields) >= 8 and fields[3] == 'FUNC' and fields[6].isdigit():
                    found.setdefault(fields[7], set()).add(sections.get(fields[6], ''))
    return found


# The profiles of the start-ups that bench/run.sh makes, alone and with a file.
bench_profiles = ('callgrind.startup.noisecalc.1', 'callgrind.startup.file.1')


def demangled(symbols):
    """The names of the symbols as c++filt (and callgrind) write them."""
    return subprocess.run(['c++filt'], input='\n'.join(symbols), capture_output=True, text=True,
                          check=True).stdout.split('\n')[:len(symbols)]


def ran_in_bench(build, program, sections):
    """The symbols of the build's functions that the benchmark's own
    start-ups under callgrind ran, from their profiles in BUILD where they
    are there (they name functions as c++filt writes them)."""
    symbols = list(sections)
    by_demangled = dict(zip(demangled(symbols), symbols))
    ran = []
    for profile in bench_profiles:
        path = os.path.join(build, profile)
        if os.path.exists(path):
            for name in executed_functions(path, program):
                symbol = by_demangled.get(name)
                if symbol and symbol not in ran:
                    ran.append(symbol)
    return ran


def own_sections(sections, symbol):
    """The sections of a function that the linker can place: its own, not
    the plain .text of an object compiled without function sections."""
    return sorted(section for section in sections.get(symbol, ()) if section.startswith('.text.'))


def check(build):
    """Tells whether the list still holds the section of every function that
    the benchmark's start-ups under callgrind ran (their profiles in BUILD)."""
    program = os.path.join(build, 'main', 'noisecalc')
    sections = sections_of_functions(build)
    with open(os.path.join(top, 'tools', 'startup-sections.txt')) as lines:
        listed = {line.strip() for line in lines}
    ran = [symbol for symbol in ran_in_bench(build, program, sections) if own_sections(sections, symbol)]
    missing = [symbol for symbol in ran
               if not any(section in listed for section in own_sections(sections, symbol))]
    if not ran:
        print('tools/startup-sections.txt: no profiles of the benchmark\'s start-ups in %s to check it with' % build)
    elif missing:
        print('tools/startup-sections.txt: %d of the %d functions that the start-ups ran are not listed '
              '(renamed or new); python3 tools/startup_sections.py lists them again' % (len(missing), len(ran)))
    else:
        print('tools/startup-sections.txt: lists all %d functions that the start-ups ran' % len(ran))


def main():
    if len(sys.argv) > 1 and sys.argv[1] == '--check':
        check(os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(top, 'build-bench')))
        return
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, 'build-bench'))
    program = os.path.join(build, 'main', 'noisecalc')
    module = os.path.join(build, 'libnc_shown.so')
    calculation = os.path.join(top, 'tests', 'data', 'site.noisecalc')
    names = []
    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, LC_ALL='C', GTK_MODULES=module, XDG_DATA_HOME=work)
        for n, arguments in enumerate([[], [calculation]]):
            profile = os.path.join(work, 'callgrind.%d' % n)
            subprocess.run(['xvfb-run', '-a', '-s', '-screen 0 1280x800x24 -noreset', 'valgrind',
                            '--tool=callgrind', '--demangle=no', '--callgrind-out-file=' + profile,
                            program] + arguments, cwd=top, env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            names += [name for name in executed_functions(profile, program) if name not in names]
    sections = sections_of_functions(build)
    # What the benchmark's own start-ups ran as well: a start-up may now and
    # then run a function that another does not.
    names += [symbol for symbol in ran_in_bench(build, program, sections) if symbol not in names]
    ordered = []
    for name in names:
        for section in own_sections(sections, name):
            if section not in ordered:
                ordered.append(section)
    # Sorted, so that the list changes only where what the start-up runs
    # changed: their order among themselves matters little, together.
    with open(os.path.join(top, 'tools', 'startup-sections.txt'), 'w') as out:
        out.write('\n'.join(sorted(ordered)) + '\n')
    print('%d functions ran, %d sections listed' % (len(names), len(ordered)))


if __name__ == '__main__':
    main()
