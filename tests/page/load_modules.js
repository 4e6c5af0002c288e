// The page's modules under node: the module mechanism and the named modules' files joined
// as the build joins them and run as one function of their own (in this realm, so that
// their arrays compare with the tests' own), with the modules that stand in for others
// (such as the run's data) defined before any is made.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const ScriptDir = path.join(__dirname, '..', '..', 'src', 'map', 'page', 'script');

function scriptOf(name) {
    return fs.readFileSync(path.join(ScriptDir, name + '.js'), 'utf8');
}

// The Lensmap of a page made of the named modules; stand-ins maps a module's name to what
// it gives, for modules that would read the document.
function loadModules(names, standIns = {}) {
    const text = [scriptOf('modules'), ...names.map(scriptOf), 'return Lensmap;'].join('\n');
    const lensmap = vm.compileFunction(text, [], { filename: 'page-script.js' })();
    for (const [name, given] of Object.entries(standIns))
        lensmap.define(name, () => given);
    return lensmap;
}

module.exports = { loadModules, ScriptDir };
