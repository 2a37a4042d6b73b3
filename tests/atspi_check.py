"""Reads the running program's window over the accessibility bus (AT-SPI), as
a screen reader does, and checks what the drop-downs and the Tab stops tell.
The store holds an employee named NAME whose stored job is no choice of the
job drop-down. Prints PASS, or FAIL with what was wrong, and exits 1."""
import sys
import time

import pyatspi
from gi.repository import GLib

NAME = sys.argv[1]
JOB = sys.argv[2]
PLACEHOLDER = "직원 선택"
FORM = "직원 추가 / 수정"
# How long to wait for the program on the bus or for one of its events:
# far beyond what they take, so that only a program that never gets there fails.
WAIT_SECONDS = 60
CONTROL_ROLES = {"push button", "radio button", "text", "combo box", "spin button", "tree",
                 "list", "table cell", "list item"}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def pump_until(ready):
    """Runs the bus's events until ready() holds; returns whether it did."""
    deadline = time.monotonic() + WAIT_SECONDS
    context = GLib.MainContext.default()
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        if ready():
            return True
        time.sleep(0.05)
    return False


def find_program():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.name == "hobong" and application.childCount:
            return application
    return None


def labels_of(node):
    return [relation.getTarget(i).name for relation in node.getRelationSet()
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
            for i in range(relation.getNTargets())]


def shown(node):
    """What a drop-down tells: its name, its text, and the choices marked in its list."""
    text = node.queryText().getText(0, -1) if "Text" in pyatspi.listInterfaces(node) else None
    choices = node.getChildAtIndex(0)
    marked = [choices.getChildAtIndex(i).name for i in range(choices.childCount)
              if choices.getChildAtIndex(i).getState().contains(pyatspi.STATE_SELECTED)]
    return node.name, text, marked


def drop_down(program, label, in_form):
    """The drop-down labelled label: in the query area by that label alone, in
    the employee form also by the form's caption."""
    labels = [label, FORM] if in_form else [label]
    found = [node for node in pyatspi.findAllDescendants(
        program, lambda n: n.getRoleName() == "combo box") if labels_of(node) == labels]
    check(len(found) == 1, f"{len(found)} drop-downs labelled {label}")
    return found[0] if found else None


def expect_shows(program, label, expected, in_form=False):
    node = drop_down(program, label, in_form)
    if node is not None:
        name, text, marked = shown(node)
        check((name, text) == (expected[0], expected[0]),
              f"drop-down {label} tells name {name!r} and text {text!r}, not {expected[0]!r}")
        check(marked == expected[1], f"drop-down {label} marks {marked} in its list")
    return node


def do_action(node, wanted):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if check(wanted in names, f"{node.getRoleName()} {node.name!r} has no action {wanted}: {names}"):
        action.doAction(names.index(wanted))


def main():
    if not pump_until(lambda: find_program() is not None):
        print("FAIL: the program did not come on the accessibility bus")
        return 1
    program = find_program()

    # No Tab stop that is not a control.
    others = pyatspi.findAllDescendants(program, lambda n: n.getState().contains(
        pyatspi.STATE_FOCUSABLE) and n.getRoleName() not in CONTROL_ROLES)
    check(not others, f"Tab stops that are no control: {[(n.getRoleName(), n.name) for n in others]}")

    # Closed drop-downs tell what they show, also a text that is no choice.
    month_box = expect_shows(program, "월", ("", []))
    expect_shows(program, "직원", (PLACEHOLDER, []))

    # Choosing the employee fills the form: the job drop-down shows the stored job.
    cells = pyatspi.findAllDescendants(
        program, lambda n: n.getRoleName() == "table cell" and n.name == NAME)
    if check(len(cells) == 1, f"{len(cells)} list cells {NAME}"):
        do_action(cells[0], "Toggle")
        job_box = drop_down(program, "직종", True)
        if job_box is not None and check(pump_until(lambda: job_box.name == JOB),
                                         f"the job drop-down shows {job_box.name!r}"):
            expect_shows(program, "직종", (JOB, []), True)
            expect_shows(program, "승급월", ("3", ["3"]), True)

    # Opening and closing. (Qt 6.4 sends no event when the state changes, not
    # for its own combo box either: it is read when asked.)
    if month_box is not None:
        for opened in (True, False):
            do_action(month_box, "ShowMenu")
            state = month_box.getState
            check(pump_until(lambda: state().contains(pyatspi.STATE_EXPANDED) == opened and
                             state().contains(pyatspi.STATE_COLLAPSED) != opened),
                  f"the month drop-down is not {'expanded' if opened else 'collapsed'}")

    for failure in failures:
        print(f"FAIL: {failure}")
    if not failures:
        print("PASS")
    return 1 if failures else 0


sys.exit(main())
