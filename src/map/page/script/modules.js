'use strict';
// The page's modules. Each file of the page's script defines one module, named as its file,
// and takes the others it needs from need:
//
//     Lensmap.define('timeline', (need) => {
//         const film = need('film');
//         ...
//         return { draw, resize };
//     });
//
// A module is made the first time another needs it, so the files may stand in any order
// after this one. A page's last file needs the page's own module, which makes the rest.
// Node's tests load the modules that touch no document the same way.
const Lensmap = (() => {
    const makers = new Map();
    const made = new Map();
    const making = [];

    function define(name, make) {
        if (makers.has(name))
            throw new Error('the page module ' + name + ' is defined twice');
        makers.set(name, make);
    }

    function need(name) {
        if (made.has(name))
            return made.get(name);
        if (!makers.has(name))
            throw new Error('there is no page module ' + name);
        if (making.includes(name))
            throw new Error('the page modules need each other: ' + making.concat(name).join(' -> '));
        making.push(name);
        const exports = makers.get(name)(need);
        making.pop();
        made.set(name, exports);
        return exports;
    }

    return { define, need };
})();
