// The map page's start, the entry of its script: importing its module makes the rest.
import './map_page.js';
