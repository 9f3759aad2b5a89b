#!/usr/bin/env python3
"""Fails when code in an executable calls through an import slot that the
file leaves empty.

    check-import-slots.py EXE...

Every call into a DLL goes through a slot of the import address table. The
loader fills the slots of ordinary imports from their hint/name entries; the
slots of delay-loaded functions start out holding the address of their lazy
thunk, which loads the DLL on the first call. A slot that holds zero in the
file is never filled: the first call through it jumps to address 0 (which is
how an i686 build whose delay-load thunks the linker had dropped crashed at
start). Each slot that an instruction of a code section reads must therefore
hold a hint/name RVA (or an ordinal) of the image, or an address inside one
of its code sections.
"""
import re
import struct
import subprocess
import sys

ORDINAL_FLAGS = {4: 0x80000000, 8: 0x8000000000000000}
CODE_SECTION = 0x00000020  # IMAGE_SCN_CNT_CODE


class Image:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        if self.data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE image")
        sections, optional_size = struct.unpack_from("<H12xH", self.data, pe + 6)
        optional = pe + 24
        magic = struct.unpack_from("<H", self.data, optional)[0]
        self.pointer = 8 if magic == 0x20B else 4
        if self.pointer == 8:
            self.base = struct.unpack_from("<Q", self.data, optional + 24)[0]
        else:
            self.base = struct.unpack_from("<I", self.data, optional + 28)[0]
        self.size = struct.unpack_from("<I", self.data, optional + 56)[0]
        self.sections = []
        for index in range(sections):
            at = optional + optional_size + 40 * index
            name = self.data[at:at + 8].rstrip(b"\0").decode("ascii", "replace")
            virtual_size, rva, raw_size, raw_at = struct.unpack_from("<IIII", self.data, at + 8)
            flags = struct.unpack_from("<I", self.data, at + 36)[0]
            self.sections.append((name, rva, max(virtual_size, raw_size), raw_at, raw_size, flags))

    def section(self, name):
        return next((s for s in self.sections if s[0] == name), None)

    def slot(self, rva):
        """The slot's value as stored in the file (None when outside the raw data)."""
        for _, start, size, raw_at, raw_size, _ in self.sections:
            if start <= rva < start + size:
                offset = rva - start
                if offset + self.pointer > raw_size:
                    return 0  # past the raw data: zero-filled when mapped
                fmt = "<Q" if self.pointer == 8 else "<I"
                return struct.unpack_from(fmt, self.data, raw_at + offset)[0]
        return None

    def in_code(self, address):
        rva = address - self.base
        return any(flags & CODE_SECTION and start <= rva < start + size
                   for _, start, size, _, _, flags in self.sections)


def slots_read_by_code(path, objdump, idata_start, idata_end):
    """Addresses inside .idata that an instruction's operand names."""
    listing = subprocess.run([objdump, "-d", "--no-show-raw-insn", path], check=True,
                             capture_output=True, text=True).stdout
    found = {}
    for line in listing.splitlines():
        if not re.match(r"^\s+[0-9a-f]+:\t", line):
            continue
        where, _, instruction = line.partition(":\t")
        for value in re.findall(r"0x([0-9a-f]+)", instruction):
            address = int(value, 16)
            if idata_start <= address < idata_end:
                found.setdefault(address, (int(where, 16), instruction.strip()))
    return found


def check(path, objdump):
    image = Image(path)
    idata = image.section(".idata")
    if idata is None:
        print(f"{path}: no .idata section", file=sys.stderr)
        return False
    start = image.base + idata[1]
    end = start + idata[2]
    slots = slots_read_by_code(path, objdump, start, end)
    if not slots:
        print(f"{path}: no instruction reads an import slot; is this the right file?",
              file=sys.stderr)
        return False
    bad = []
    for address, (where, instruction) in sorted(slots.items()):
        value = image.slot(address - image.base)
        name_rva = value & ~ORDINAL_FLAGS[image.pointer]
        if value & ORDINAL_FLAGS[image.pointer] or (value and 0 < name_rva < image.size):
            continue  # an ordinary import: the loader fills it
        if value and image.in_code(value):
            continue  # a delay-loaded function: its thunk
        bad.append(f"  slot {address:#x} holds {value:#x}, read at {where:#x}: {instruction}")
    print(f"{path}: {len(slots)} import slots read by code, {len(bad)} empty or stray")
    for line in bad:
        print(line, file=sys.stderr)
    return not bad


def main(paths):
    objdump = "objdump"
    for candidate in ("x86_64-w64-mingw32-objdump", "i686-w64-mingw32-objdump"):
        if subprocess.run(["sh", "-c", f"command -v {candidate}"],
                          capture_output=True).returncode == 0:
            objdump = candidate
            break
    if not paths:
        print("usage: check-import-slots.py EXE...", file=sys.stderr)
        return 2
    ok = True
    for path in paths:
        try:
            ok = check(path, objdump) and ok
        except (OSError, ValueError, struct.error) as error:
            print(f"{path}: {error}", file=sys.stderr)
            ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
