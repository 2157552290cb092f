#!/usr/bin/env python3
"""Writes the user guide as one HTML page: docs/guide.md converted with
Python-Markdown (tables, and headings with the anchors the guide's own links
use), with the guide's screenshots copied beside it.

    python3 tools/make_guide.py docs/guide.md OUTPUT_FOLDER
"""
import html
import os
import re
import shutil
import sys

import markdown

STYLE = """
body { font-family: sans-serif; max-width: 60em; margin: 2em auto; padding: 0 1em; line-height: 1.4; }
table { border-collapse: collapse; margin: 0.5em 0; }
th, td { border: 1px solid #999; padding: 0.2em 0.5em; vertical-align: top; }
th { background: #eee; }
code, pre { background: #f4f4f4; }
pre { padding: 0.5em; overflow-x: auto; }
img { max-width: 100%; }
"""


def main(source, folder):
    with open(source, encoding="utf-8") as f:
        text = f.read()
    body = markdown.markdown(text, extensions=["tables", "toc", "fenced_code"], output_format="html")
    title = re.search(r"^# (.+)$", text, re.M)
    title = title.group(1) if title else "User guide"
    os.makedirs(folder, exist_ok=True)
    page = ('<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n<title>%s</title>\n'
            '<style>%s</style>\n</head>\n<body>\n%s\n</body>\n</html>\n' % (html.escape(title), STYLE, body))
    target = os.path.join(folder, "guide.html")
    with open(target + ".new", "w", encoding="utf-8") as f:
        f.write(page)
    os.replace(target + ".new", target)
    here = os.path.dirname(os.path.abspath(source))
    for picture in sorted(set(re.findall(r"\]\(([\w-]+\.png)\)", text))):
        shutil.copyfile(os.path.join(here, picture), os.path.join(folder, picture))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: make_guide.py GUIDE.md OUTPUT_FOLDER")
    main(sys.argv[1], sys.argv[2])
