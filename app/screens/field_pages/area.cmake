# The areas whose faces this area builds on (see cmake/BriselAreas.cmake): the floor module's
# scan page and texts.
brisel_area_peers(dadi)
