// The map page's start, the last of its script's files: making its module makes the rest.
Lensmap.need('map_page');
