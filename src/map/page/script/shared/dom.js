// Elements of the page, made with their attributes and children in one call.
function element(tag, attributes, ...children) {
    const node = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes || {}))
        node.setAttribute(name, value);
    for (const child of children)
        node.append(child);
    return node;
}

export { element };
