#!/usr/bin/python3
"""The main window as a screen reader meets it, through AT-SPI: every object
of the window's tree with its role, name and description, then a function
typed into the input line and «Построить график» pressed through AT-SPI
alone, with the changes of names and descriptions the window announces.
Not a test of ctest: it needs a display and a session bus; run it through
atspi_walk.sh.
    atspi_walk.py APPLICATION-NAME [EXPRESSION]
"""
import sys

import pyatspi
from gi.repository import GLib


def find_application(name, tries=50):
    for _ in range(tries):
        desktop = pyatspi.Registry.getDesktop(0)
        for application in desktop:
            if application is not None and application.name == name:
                return application
        GLib.usleep(200000)
    return None


def walk(node, depth, lines):
    try:
        role = node.getRoleName()
        name = node.name or ""
        description = node.description or ""
    except Exception:  # an object gone while it was read
        return
    line = "%s%s | %s" % ("  " * depth, role, name)
    if description:
        line += " | " + description
    lines.append(line)
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            walk(child, depth + 1, lines)


def find(node, role, name=None):
    try:
        if node.getRoleName() == role and (name is None or node.name == name):
            return node
    except Exception:
        return None
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        found = find(child, role, name) if child is not None else None
        if found is not None:
            return found
    return None


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    application = find_application(sys.argv[1])
    if application is None:
        print("no application named %s on the bus" % sys.argv[1], file=sys.stderr)
        return 1
    lines = []
    walk(application, 0, lines)
    print("\n".join(lines))

    expression = sys.argv[2] if len(sys.argv) > 2 else "sin(x)"
    heard = []

    def hear(event):
        try:
            role = event.source.getRoleName()
            if event.type.endswith("accessible-name"):
                heard.append("%s: name «%s»" % (role, event.source.name))
            else:
                heard.append("%s «%s»: description «%s»"
                             % (role, event.source.name, event.source.description))
        except Exception:  # an object gone meanwhile
            heard.append(str(event.type))

    for kind in ("object:property-change:accessible-name",
                 "object:property-change:accessible-description"):
        pyatspi.Registry.registerEventListener(hear, kind)

    def press():
        field = find(application, "text", "Функция")
        button = find(application, "push button", "Построить график")
        if field is None or button is None:
            heard.append("the input line or the button was not found")
        else:
            field.queryEditableText().setTextContents(expression)
            action = button.queryAction()
            for index in range(action.nActions):
                if action.getName(index) in ("Press", "press", "click"):
                    action.doAction(index)
                    break
            else:
                action.doAction(0)
        return False

    GLib.timeout_add(500, press)
    GLib.timeout_add(3000, lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    print()
    print("heard after typing %s and pressing «Построить график»:" % expression)
    print("\n".join(heard) if heard else "(nothing)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
