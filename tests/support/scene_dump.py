"""Reading the runner's `dump` files: the node tree as JSON, each node with its class, name, text,
visibility, bounds and children."""


def walk(node):
    """Every node of the tree, depth first, parents before their children."""
    yield node
    for child in node.get("children", []):
        yield from walk(child)


def texts(node):
    """Every text shown by the tree, in tree order (hidden nodes included)."""
    return [n["text"] for n in walk(node) if n.get("text")]


def nodes_of(node, cls):
    """The nodes of one class, or of any class in a collection of them."""
    wanted = {cls} if isinstance(cls, str) else set(cls)
    return [n for n in walk(node) if n.get("class") in wanted]


def nodes_of_name(node, name):
    return [n for n in walk(node) if n.get("name") == name]


def classes(node):
    return [n.get("class", "") for n in walk(node)]
