"""The text of the document in front of a LibreOffice Writer, read through its UNO bridge: for
each line read from standard input, one line on standard output, the text as JSON (its
paragraphs joined by "\\n"), or null while Writer does not answer or has no text document.

    /usr/bin/python3 writer_text.py PIPE-NAME

PIPE-NAME is the one Writer was started with (`--accept=pipe,name=PIPE-NAME;urp;`). Runs under
the Python that python3-uno belongs to.
"""
import json
import sys

import uno
from com.sun.star.connection import NoConnectException


def connect(pipe):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    context = resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
    return context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop",
                                                            context)


def document_text(desktop):
    document = desktop.getCurrentComponent()
    if document is None or not hasattr(document, "getText"):
        return None
    enumeration = document.getText().createEnumeration()
    paragraphs = []
    while enumeration.hasMoreElements():
        paragraphs.append(enumeration.nextElement().getString())
    return "\n".join(paragraphs)


def main():
    pipe = sys.argv[1]
    desktop = None
    for _ in sys.stdin:
        text = None
        try:
            if desktop is None:
                desktop = connect(pipe)
            text = document_text(desktop)
        except NoConnectException:
            pass
        except Exception:  # noqa: BLE001 - a bridge that went away: connect again next time
            desktop = None
        print(json.dumps(text), flush=True)


if __name__ == "__main__":
    main()
